// Session settings: module state shared by every instance; the handle is not looked at.
#pragma GCC visibility push(default)
#include "QVCore.h"
#pragma GCC visibility pop

#include "ExportSupport.h"

namespace {

using namespace sarn::core;
using exports::AssignText;
using exports::Logger;
using exports::WithState;

constexpr std::size_t kLongestWindowTitle = 19;
constexpr int kThreeCaptures = 3;

}  // namespace

extern "C" {

void SetCoreLogger(CoreHandle, int logType) {
  WithState([&](state::CoreState& state) { state.settings.logType = logType; });
  Logger::SetLogType(logType);
  Logger::Debug("$QVCore$ Log Information Started in Core... ");
}

void IsGUIRequired(CoreHandle, int flag) {
  Logger::Info(Logger::Format("$QVCore$ IsGUIRequired %d", flag));
  WithState([&](state::CoreState& state) { state.settings.windowSwitch = flag; });
}

void SetWindowTitle(CoreHandle, const char* title) {
  if (title == nullptr || std::strlen(title) > kLongestWindowTitle) return;
  WithState([&](state::CoreState& state) { state.settings.windowTitle.Assign(title); });
}

void SetMessageHeader(CoreHandle, const char* caption) {
  Logger::Debug("$QVCore$ GetMessageHeader...");
  WithState([&](state::CoreState& state) { AssignText(state.settings.caption, caption, "SetMessageHeader"); });
}

const char* GetMessageHeader(CoreHandle) { return exports::State().settings.caption.CStr(); }

void SetGeneralizationMode(CoreHandle, int mode) {
  WithState([&](state::CoreState& state) {
    state.settings.SetCaptureCount(mode == 1 ? kThreeCaptures : 1);
  });
}

void SetSaveImageMode(CoreHandle, int mode) {
  WithState([&](state::CoreState& state) { state.settings.saveImageMode = mode; });
}

int GetSaveImageMode(CoreHandle) {
  return WithState([](state::CoreState& state) { return state.settings.saveImageMode; });
}

void SetLocalFilePath(CoreHandle, const char* folder) {
  WithState([&](state::CoreState& state) { AssignText(state.settings.localFolder, folder, "SetLocalFilePath"); });
}

char* GetLocalFilePath(CoreHandle, char* out) {
  Logger::Debug("$QVCore$ GetLocalPath...");
  return WithState([&](state::CoreState& state) {
    return exports::CopyText(state.settings.localFolder, out, "$QVCore$ Source Memory for GetLocaPath is  empty");
  });
}

void SetImageCompressionType(CoreHandle, int type) {
  WithState([&](state::CoreState& state) { state.settings.compressionType = type; });
}

int SetDataRequestParameter(CoreHandle, int mode) {
  WithState([&](state::CoreState& state) { state.settings.dataRequestMode = mode; });
  return 0;
}

void SetCalibrationCount(CoreHandle, int count) {
  WithState([&](state::CoreState& state) { state.settings.calibrationCount = count; });
}

}  // extern "C"

void SetMaxImageToRecog(void*, int value) {
  WithState([&](state::CoreState& state) { state.settings.maxImageToRecog = value; });
}

int GetMaxImageToRecog(void*) {
  return WithState([](state::CoreState& state) { return state.settings.maxImageToRecog; });
}
