// The layer's header first: Xlib's macros (None, Status, ...) must not reach it.
#include "Internal.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace sarn::platform::window {
namespace {

class XlibBackend;

// Xlib's I/O error handler is one for the process, and its default ends the process before a display's own exit
// handler is asked. Ours returns for the connections of this layer, so that their exit handler ends only what
// they show, and leaves every other connection of the host to the handler that was there before.
std::mutex& OwnDisplaysLock() {
  static std::mutex lock;
  return lock;
}
std::vector<Display*>& OwnDisplays() {
  static std::vector<Display*> displays;
  return displays;
}
XIOErrorHandler& PreviousIoErrorHandler() {
  static XIOErrorHandler previous = nullptr;
  return previous;
}

int OnIoError(Display* display) {
  bool ours;
  XIOErrorHandler previous;
  {
    std::lock_guard guard(OwnDisplaysLock());
    const auto& displays = OwnDisplays();
    ours = std::find(displays.begin(), displays.end(), display) != displays.end();
    previous = PreviousIoErrorHandler();
  }
  if (ours || !previous) return 0;
  return previous(display);
}

void StartUsingXlib() {
  static std::once_flag once;
  std::call_once(once, [] {
    XInitThreads();
    PreviousIoErrorHandler() = XSetIOErrorHandler(&OnIoError);
  });
}

void AdoptDisplay(Display* display) {
  std::lock_guard guard(OwnDisplaysLock());
  OwnDisplays().push_back(display);
}

void ReleaseDisplay(Display* display) {
  std::lock_guard guard(OwnDisplaysLock());
  std::erase(OwnDisplays(), display);
}

// One top-level X window showing a canvas.
class XlibSurface : public Surface {
 public:
  XlibSurface(XlibBackend& backend, const SurfaceSpec& spec, ::Window window, GC gc)
      : Surface(spec), backend_(backend), window_(window), gc_(gc) {}
  ~XlibSurface() override;

  void Present() override;
  ::Window Id() const { return window_; }
  // Puts `area` of the canvas on the screen.
  void Put(const Rect& area);

 private:
  XlibBackend& backend_;
  ::Window window_;
  GC gc_;
};

// A connection of its own, used only on the thread of the loop that owns it.
class XlibBackend : public Backend {
 public:
  XlibBackend(Display* display, const XVisualInfo& visual);
  ~XlibBackend() override;

  Size ScreenSize() const override { return screen_; }
  Instant Now() override { return std::chrono::steady_clock::now(); }
  std::unique_ptr<Surface> CreateSurface(const SurfaceSpec& spec) override;
  void Wait(std::optional<Instant> deadline, int wakeDescriptor) override;
  std::optional<UnshownBoxAnswer> AnswerUnshown(const BoxRequest&) override { return std::nullopt; }

  Display* Connection() const { return lost_ ? nullptr : display_; }
  Display* Raw() const { return display_; }
  const XVisualInfo& Visual() const { return visual_; }
  void Forget(XlibSurface* surface) { std::erase(surfaces_, surface); }

 private:
  static void OnConnectionLost(Display*, void* self) { static_cast<XlibBackend*>(self)->lost_ = true; }
  void SetWindowProperties(::Window window, const SurfaceSpec& spec);
  void DispatchPending();
  void Dispatch(const XEvent& event);
  void ReportLoss();
  XlibSurface* Find(::Window window) const;

  Display* display_;
  XVisualInfo visual_;
  Colormap colormap_;
  Size screen_;
  Atom wmProtocols_;
  Atom wmDeleteWindow_;
  Atom netWmPid_;
  Atom netWmName_;
  Atom utf8String_;
  Atom netWmWindowType_;
  Atom netWmWindowTypeDialog_;
  bool lost_ = false;
  bool lossReported_ = false;
  std::vector<XlibSurface*> surfaces_;
};

XlibBackend::XlibBackend(Display* display, const XVisualInfo& visual)
    : display_(display),
      visual_(visual),
      colormap_(XCreateColormap(display, RootWindow(display, visual.screen), visual.visual, AllocNone)),
      screen_{DisplayWidth(display, visual.screen), DisplayHeight(display, visual.screen)},
      wmProtocols_(XInternAtom(display, "WM_PROTOCOLS", False)),
      wmDeleteWindow_(XInternAtom(display, "WM_DELETE_WINDOW", False)),
      netWmPid_(XInternAtom(display, "_NET_WM_PID", False)),
      netWmName_(XInternAtom(display, "_NET_WM_NAME", False)),
      utf8String_(XInternAtom(display, "UTF8_STRING", False)),
      netWmWindowType_(XInternAtom(display, "_NET_WM_WINDOW_TYPE", False)),
      netWmWindowTypeDialog_(XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False)) {
  // A lost connection ends what this backend shows instead of the process.
  AdoptDisplay(display_);
  XSetIOErrorExitHandler(display_, &XlibBackend::OnConnectionLost, this);
}

XlibBackend::~XlibBackend() {
  if (!lost_) XFreeColormap(display_, colormap_);
  XCloseDisplay(display_);
  ReleaseDisplay(display_);
}

void XlibBackend::SetWindowProperties(::Window window, const SurfaceSpec& spec) {
  const std::string name = PrintableText(spec.title);
  XStoreName(display_, window, name.c_str());
  XChangeProperty(display_, window, netWmName_, utf8String_, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(spec.title.data()), static_cast<int>(spec.title.size()));
  XSizeHints* hints = XAllocSizeHints();
  hints->flags = PPosition | PSize | PMinSize | PMaxSize;
  hints->x = spec.position.x;
  hints->y = spec.position.y;
  hints->width = hints->min_width = hints->max_width = spec.size.width;
  hints->height = hints->min_height = hints->max_height = spec.size.height;
  XSetWMNormalHints(display_, window, hints);
  XFree(hints);
  Atom protocols[] = {wmDeleteWindow_};
  XSetWMProtocols(display_, window, protocols, 1);
  const long pid = ::getpid();
  XChangeProperty(display_, window, netWmPid_, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  if (spec.dialog) {
    XChangeProperty(display_, window, netWmWindowType_, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&netWmWindowTypeDialog_), 1);
    if (auto* owner = dynamic_cast<XlibSurface*>(spec.owner); owner && Find(owner->Id())) {
      XSetTransientForHint(display_, window, owner->Id());
    }
  }
}

std::unique_ptr<Surface> XlibBackend::CreateSurface(const SurfaceSpec& spec) {
  if (lost_ || spec.size.width <= 0 || spec.size.height <= 0) return nullptr;
  XSetWindowAttributes attributes{};
  attributes.colormap = colormap_;
  attributes.background_pixel = WhitePixel(display_, visual_.screen);
  attributes.border_pixel = 0;
  attributes.event_mask = ExposureMask | ButtonPressMask | KeyPressMask | StructureNotifyMask;
  const ::Window window = XCreateWindow(
      display_, RootWindow(display_, visual_.screen), spec.position.x, spec.position.y,
      static_cast<unsigned>(spec.size.width), static_cast<unsigned>(spec.size.height), 0, visual_.depth, InputOutput,
      visual_.visual, CWColormap | CWBackPixel | CWBorderPixel | CWEventMask, &attributes);
  if (window == 0 || lost_) return nullptr;
  SetWindowProperties(window, spec);
  XMapRaised(display_, window);
  XMoveWindow(display_, window, spec.position.x, spec.position.y);
  XFlush(display_);
  auto surface = std::make_unique<XlibSurface>(*this, spec, window, XCreateGC(display_, window, 0, nullptr));
  surfaces_.push_back(surface.get());
  return surface;
}

XlibSurface* XlibBackend::Find(::Window window) const {
  const auto found = std::find_if(surfaces_.begin(), surfaces_.end(), [&](auto* s) { return s->Id() == window; });
  return found == surfaces_.end() ? nullptr : *found;
}

void XlibBackend::Dispatch(const XEvent& event) {
  XlibSurface* surface = Find(event.xany.window);
  if (!surface) return;
  switch (event.type) {
    case Expose:
      surface->Put({event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height});
      break;
    case ButtonPress:
      if (event.xbutton.button == Button1) surface->DeliverPress({event.xbutton.x, event.xbutton.y});
      break;
    case KeyPress: {
      XKeyEvent key = event.xkey;
      const KeySym symbol = XLookupKeysym(&key, 0);
      const Key pressed = symbol == XK_Return || symbol == XK_KP_Enter ? Key::Return
                          : symbol == XK_Escape                       ? Key::Escape
                                                                      : Key::Other;
      surface->DeliverKey(pressed);
      break;
    }
    case ClientMessage:
      if (event.xclient.message_type == wmProtocols_ &&
          static_cast<Atom>(event.xclient.data.l[0]) == wmDeleteWindow_) {
        surface->DeliverCloseRequest();
      }
      break;
    default: break;
  }
}

void XlibBackend::DispatchPending() {
  // A handler may run a nested loop that takes events itself; each event is taken before it is handed on.
  while (!lost_ && XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    Dispatch(event);
  }
}

void XlibBackend::ReportLoss() {
  if (!lost_ || lossReported_) return;
  lossReported_ = true;
  LogDebug("The display connection was lost");
  const auto surfaces = surfaces_;
  for (auto* surface : surfaces) {
    if (Find(surface->Id())) surface->DeliverConnectionLost();
  }
}

void XlibBackend::Wait(std::optional<Instant> deadline, int wakeDescriptor) {
  if (!lost_) XFlush(display_);
  if (!lost_ && XPending(display_) > 0) {
    DispatchPending();
    ReportLoss();
    return;
  }
  ReportLoss();
  pollfd watched[2] = {{wakeDescriptor, POLLIN, 0}, {lost_ ? -1 : ConnectionNumber(display_), POLLIN, 0}};
  const int timeout = deadline ? static_cast<int>(std::min<long long>(internal::Until(Now(), *deadline).count(),
                                                                      1 << 30))
                               : -1;
  int ready;
  do {
    ready = ::poll(watched, 2, timeout);
  } while (ready < 0 && errno == EINTR);
  if (ready > 0 && watched[1].revents != 0) DispatchPending();
  ReportLoss();
}

XlibSurface::~XlibSurface() {
  backend_.Forget(this);
  if (Display* display = backend_.Connection()) {
    XFreeGC(display, gc_);
    XDestroyWindow(display, window_);
    XFlush(display);
  } else {
    XFreeGC(backend_.Raw(), gc_);  // the connection is gone, but the GC's memory is ours
  }
}

void XlibSurface::Present() { Put(Pixels().TakeDamage()); }

// The bits of `mask` that `value` (0..255) fills, scaled to the mask's width.
unsigned long ToMask(std::uint8_t value, unsigned long mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const int width = std::popcount(mask);
  const unsigned long scaled = width >= 8 ? static_cast<unsigned long>(value) << (width - 8) : value >> (8 - width);
  return (scaled << shift) & mask;
}

void XlibSurface::Put(const Rect& wanted) {
  Display* display = backend_.Connection();
  const Canvas& canvas = Pixels();
  const Rect area = wanted.Intersect({0, 0, canvas.Width(), canvas.Height()});
  if (!display || area.IsEmpty()) return;
  const XVisualInfo& visual = backend_.Visual();
  XImage* image = XCreateImage(display, visual.visual, static_cast<unsigned>(visual.depth), ZPixmap, 0, nullptr,
                               static_cast<unsigned>(area.width), static_cast<unsigned>(area.height), 32, 0);
  if (!image) return;
  image->data = static_cast<char*>(std::malloc(static_cast<std::size_t>(image->bytes_per_line) * area.height));
  if (!image->data) {
    XDestroyImage(image);
    return;
  }
  // 32-bit pixels in the machine's byte order (the usual case) are written directly, others through XPutPixel.
  const bool direct = image->bits_per_pixel == 32 && image->byte_order == (std::endian::native == std::endian::little
                                                                               ? LSBFirst
                                                                               : MSBFirst);
  for (int y = 0; y < area.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(image->data + static_cast<std::size_t>(y) * image->bytes_per_line);
    for (int x = 0; x < area.width; ++x) {
      const Rgb c = canvas.At(area.x + x, area.y + y);
      const unsigned long pixel =
          ToMask(c.r, visual.red_mask) | ToMask(c.g, visual.green_mask) | ToMask(c.b, visual.blue_mask);
      if (direct) {
        row[x] = static_cast<std::uint32_t>(pixel);
      } else {
        XPutPixel(image, x, y, pixel);
      }
    }
  }
  XPutImage(display, window_, gc_, image, 0, 0, area.x, area.y,
            static_cast<unsigned>(area.width), static_cast<unsigned>(area.height));
  XDestroyImage(image);  // frees the pixels too
  XFlush(display);
}

}  // namespace

std::unique_ptr<Backend> MakeXlibBackend(const char* displayName) {
  StartUsingXlib();
  Display* display = XOpenDisplay(displayName);
  if (!display) {
    LogDebug("The display cannot be opened");
    return nullptr;
  }
  XVisualInfo visual{};
  const int screen = DefaultScreen(display);
  if (!XMatchVisualInfo(display, screen, 24, TrueColor, &visual) &&
      !XMatchVisualInfo(display, screen, 32, TrueColor, &visual)) {
    LogDebug("The display has no TrueColor visual of depth 24 or 32");
    XCloseDisplay(display);
    return nullptr;
  }
  return std::make_unique<XlibBackend>(display, visual);
}

}  // namespace sarn::platform::window
