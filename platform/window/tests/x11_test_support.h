// Test support for windows on the test display: finding a window by its name, reading its properties and pixels,
// clicks and keys through the XTest extension, and screenshots as RGB PNG files for a person to look at. Xlib's
// own headers stay out of here (their macros clash with the window layer's names).
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/window.h"

struct _XDisplay;

namespace sarn::platform::window::x11test {

using XWindow = unsigned long;

// The display the test launcher hands to tests labelled x11 ($SARN_TEST_DISPLAY); empty when there is none.
std::string TestDisplayName();

// Polls `condition` every few milliseconds until it holds or `bound` has passed; true when it held.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound);

// A connection of the test's own to a display, with Xlib's fatal error handlers replaced by failures.
class TestDisplay {
 public:
  // nullopt (and a test failure) when the display cannot be opened or lacks the XTest extension.
  static std::optional<TestDisplay> Open(const std::string& name);
  TestDisplay(TestDisplay&& other) noexcept;
  TestDisplay& operator=(TestDisplay&& other) noexcept;
  TestDisplay(const TestDisplay&) = delete;
  TestDisplay& operator=(const TestDisplay&) = delete;
  ~TestDisplay();

  // A mapped top-level window whose WM_NAME is `name`, waited for up to `bound`.
  std::optional<XWindow> FindWindow(const std::string& name, std::chrono::milliseconds bound);
  bool Exists(XWindow window);
  // Position on the screen and size.
  Rect Geometry(XWindow window);
  std::string Name(XWindow window);
  // The 32-bit items of a property (CARDINAL, ATOM, WINDOW, WM_SIZE_HINTS, ...).
  std::vector<long> Property32(XWindow window, const char* property);
  unsigned long Atom(const char* name);

  // XTest input at screen coordinates; each waits until the server has it.
  void MovePointer(Point screen);
  void Click(Point screen);
  void PressKey(const char* keysymName);
  // WM_DELETE_WINDOW, as a window manager sends it when the person closes the window.
  void SendCloseRequest(XWindow window);

  // The window's pixels as the screen shows them.
  std::optional<Picture> Capture(XWindow window);

 private:
  explicit TestDisplay(_XDisplay* display) : display_(display) {}
  _XDisplay* display_;
};

// Where screenshots go: build/test-artifacts/.
std::filesystem::path ArtifactFolder();
// An RGB PNG file (8 bits a channel) through libpng; false when it cannot be written.
bool WriteRgbPng(const Picture& picture, const std::filesystem::path& path);

// A display of the test's own that the test may kill: Xvfb started with -displayfd.
class PrivateXvfb {
 public:
  static std::optional<PrivateXvfb> Start();
  PrivateXvfb(PrivateXvfb&& other) noexcept;
  PrivateXvfb(const PrivateXvfb&) = delete;
  PrivateXvfb& operator=(const PrivateXvfb&) = delete;
  ~PrivateXvfb();
  const std::string& Name() const { return name_; }
  // Ends the server (its clients lose their connections) and reaps it.
  void Stop();

 private:
  PrivateXvfb(int pid, std::string name) : pid_(pid), name_(std::move(name)) {}
  int pid_;
  std::string name_;
};

}  // namespace sarn::platform::window::x11test
