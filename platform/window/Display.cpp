#include <cstdlib>

#include "Internal.h"

namespace sarn::platform::window {

bool internal::DisplayNamed() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != '\0';
}

DisplayChoice ChooseDisplay() {
  if (!internal::DisplayNamed()) return DisplayChoice::Headless;
  return MakeXlibBackend() ? DisplayChoice::Xlib : DisplayChoice::Unusable;
}

std::unique_ptr<Backend> MakeWindowBackend() {
  if (!internal::DisplayNamed()) return MakeHeadlessBackend();
  return MakeXlibBackend();
}

}  // namespace sarn::platform::window
