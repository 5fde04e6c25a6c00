#include "x11_test_support.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <csignal>
#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <utility>

extern char** environ;

namespace sarn::platform::window::x11test {
namespace {

// Protocol errors (a window that went away between two requests) are expected in tests; they must not end the
// test program as Xlib's default handler does.
int IgnoreProtocolError(Display*, XErrorEvent*) { return 0; }

void InstallErrorHandler() {
  static const bool installed = [] {
    XSetErrorHandler(&IgnoreProtocolError);
    return true;
  }();
  (void)installed;
}

}  // namespace

std::string TestDisplayName() {
  const char* name = std::getenv("SARN_TEST_DISPLAY");
  return name ? name : "";
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound) {
  const auto end = std::chrono::steady_clock::now() + bound;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds{10});
  }
  return true;
}

std::optional<TestDisplay> TestDisplay::Open(const std::string& name) {
  InstallErrorHandler();
  Display* display = XOpenDisplay(name.c_str());
  if (!display) {
    ADD_FAILURE() << "cannot open the test display \"" << name << "\"";
    return std::nullopt;
  }
  int event, error, major, minor;
  if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
    XCloseDisplay(display);
    ADD_FAILURE() << "the test display has no XTest extension";
    return std::nullopt;
  }
  return TestDisplay(display);
}

TestDisplay::TestDisplay(TestDisplay&& other) noexcept : display_(std::exchange(other.display_, nullptr)) {}

TestDisplay& TestDisplay::operator=(TestDisplay&& other) noexcept {
  if (this != &other) {
    if (display_) XCloseDisplay(display_);
    display_ = std::exchange(other.display_, nullptr);
  }
  return *this;
}

TestDisplay::~TestDisplay() {
  if (display_) XCloseDisplay(display_);
}

unsigned long TestDisplay::Atom(const char* name) { return XInternAtom(display_, name, False); }

std::string TestDisplay::Name(XWindow window) {
  char* name = nullptr;
  std::string result;
  if (XFetchName(display_, window, &name) && name) result = name;
  if (name) XFree(name);
  return result;
}

bool TestDisplay::Exists(XWindow window) {
  XSync(display_, False);
  Window root, parent;
  Window* children = nullptr;
  unsigned count = 0;
  bool found = false;
  if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count; ++i) found = found || children[i] == window;
  }
  if (children) XFree(children);
  return found;
}

std::optional<XWindow> TestDisplay::FindWindow(const std::string& name, std::chrono::milliseconds bound) {
  std::optional<XWindow> found;
  WaitUntil(
      [&] {
        XSync(display_, False);
        Window root, parent;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
          for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display_, children[i], &attributes) && attributes.map_state == IsViewable &&
                Name(children[i]) == name) {
              found = children[i];
            }
          }
        }
        if (children) XFree(children);
        return found.has_value();
      },
      bound);
  return found;
}

Rect TestDisplay::Geometry(XWindow window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, window, &attributes);
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

std::vector<long> TestDisplay::Property32(XWindow window, const char* property) {
  ::Atom type;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> items;
  if (XGetWindowProperty(display_, window, Atom(property), 0, 1024, False, AnyPropertyType, &type, &format, &count,
                         &after, &data) == Success &&
      data && format == 32) {
    const long* values = reinterpret_cast<const long*>(data);
    items.assign(values, values + count);
  }
  if (data) XFree(data);
  return items;
}

void TestDisplay::MovePointer(Point screen) {
  XTestFakeMotionEvent(display_, DefaultScreen(display_), screen.x, screen.y, CurrentTime);
  XSync(display_, False);
}

void TestDisplay::Click(Point screen) {
  MovePointer(screen);
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  XSync(display_, False);
}

void TestDisplay::PressKey(const char* keysymName) {
  const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysymName));
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  XSync(display_, False);
}

void TestDisplay::SendCloseRequest(XWindow window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = Atom("WM_PROTOCOLS");
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(Atom("WM_DELETE_WINDOW"));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &event);
  XSync(display_, False);
}

std::optional<Picture> TestDisplay::Capture(XWindow window) {
  XSync(display_, False);
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display_, window, &attributes)) return std::nullopt;
  XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!image) return std::nullopt;
  const auto channel = [](unsigned long pixel, unsigned long mask) {
    const int shift = __builtin_ctzl(mask);
    const int width = __builtin_popcountl(mask);
    const unsigned long value = (pixel & mask) >> shift;
    return static_cast<std::uint8_t>(width >= 8 ? value >> (width - 8) : value << (8 - width));
  };
  Picture picture{attributes.width, attributes.height, {}};
  picture.rgb.reserve(static_cast<std::size_t>(attributes.width) * attributes.height * 3);
  for (int y = 0; y < attributes.height; ++y) {
    for (int x = 0; x < attributes.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      picture.rgb.insert(picture.rgb.end(), {channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                                             channel(pixel, image->blue_mask)});
    }
  }
  XDestroyImage(image);
  return picture;
}

std::filesystem::path ArtifactFolder() { return SARN_TEST_ARTIFACT_DIR; }

bool WriteRgbPng(const Picture& picture, const std::filesystem::path& path) {
  std::filesystem::create_directories(path.parent_path());
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool written = false;
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y) {
      png_write_row(png, picture.rgb.data() + static_cast<std::size_t>(y) * picture.width * 3);
    }
    png_write_end(png, nullptr);
    written = true;
  }
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0 && written;
}

std::optional<PrivateXvfb> PrivateXvfb::Start() {
  int pipe[2];
  if (::pipe(pipe) != 0) return std::nullopt;
  const std::string fd = std::to_string(pipe[1]);
  const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp", nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, pipe[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe[1]);
  if (spawned != 0) {
    ::close(pipe[0]);
    ADD_FAILURE() << "Xvfb cannot be started";
    return std::nullopt;
  }
  // Xvfb writes its display number and a line end once it accepts connections.
  std::string number;
  char c;
  while (::read(pipe[0], &c, 1) == 1 && c != '\n') number.push_back(c);
  ::close(pipe[0]);
  PrivateXvfb server(pid, ":" + number);
  if (number.empty()) {
    ADD_FAILURE() << "Xvfb gave no display number";
    return std::nullopt;
  }
  return server;
}

PrivateXvfb::PrivateXvfb(PrivateXvfb&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), name_(std::move(other.name_)) {}

PrivateXvfb::~PrivateXvfb() { Stop(); }

void PrivateXvfb::Stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}

}  // namespace sarn::platform::window::x11test
