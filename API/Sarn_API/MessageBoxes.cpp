#include "MessageBoxes.h"

#include <atomic>
#include <string>

#include "ApiCodes.h"
#include "ApiState.h"
#include "logging/Logger.h"

namespace sarn::api {
namespace {

// Until a window backend is wired in, a box is a log line written whatever the log mask, and its default answer.
class LoggedMessageBoxes final : public MessageBoxes {
 public:
  void Show(std::string_view text, std::string_view caption, BoxStyle style) override {
    std::string line = "$SARN_API$ MessageBox [";
    line.append(caption).append(style == BoxStyle::Information ? "] information: " : "] plain: ").append(text);
    logging::Logger::Write(logging::kLevelInfo, line);
  }
};

LoggedMessageBoxes gLoggedBoxes;
std::atomic<MessageBoxes*> gBoxes{nullptr};

}  // namespace

MessageBoxes& CurrentMessageBoxes() {
  MessageBoxes* boxes = gBoxes.load();
  return boxes != nullptr ? *boxes : gLoggedBoxes;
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
