#include "MessageBoxes.h"

#include <atomic>
#include <mutex>
#include <string>

#include "ApiCodes.h"
#include "ApiState.h"
#include "logging/Logger.h"
#include "platform/window.h"

namespace sarn::api {
namespace {

// The platform's message box: a real box on a display, otherwise answered at once and logged. Either way the box
// is logged through the library's Logger whatever its log mask, so what the user was told can be traced.
class WindowMessageBoxes final : public MessageBoxes {
 public:
  void Show(std::string_view text, std::string_view caption, BoxStyle style) override {
    RouteBoxLogOnce();
    namespace window = platform::window;
    window::BoxRequest request;
    request.caption = std::string(caption);
    request.text = std::string(text);
    request.icon = style == BoxStyle::Information ? window::BoxIcon::Information : window::BoxIcon::None;
    window::ShowMessageBox(request);
  }

 private:
  static void RouteBoxLogOnce() {
    static std::once_flag routed;
    std::call_once(routed, [] {
      platform::window::SetBoxLogSink(
          [](std::string_view line) { logging::Logger::Write(logging::kLevelInfo, "$SARN_API$ " + std::string(line)); });
    });
  }
};

WindowMessageBoxes gWindowBoxes;
std::atomic<MessageBoxes*> gBoxes{nullptr};

}  // namespace

MessageBoxes& CurrentMessageBoxes() {
  MessageBoxes* boxes = gBoxes.load();
  return boxes != nullptr ? *boxes : gWindowBoxes;
}

void SetMessageBoxes(MessageBoxes* boxes) { gBoxes.store(boxes); }

BoxStyle StyleOfCode(int code) {
  const bool information = code == kApiPublicKeyMissing || code == kApiCertificateMissing || code == kApiCoreNotLoaded;
  return information ? BoxStyle::Information : BoxStyle::Plain;
}

void ShowCodeBox(int code) {
  if (State().inputs.guiRequired != 1) return;
  CurrentMessageBoxes().Show(ApiMessage(code), kApiCaption, StyleOfCode(code));
}

}  // namespace sarn::api
