// Instance and session exports, and the version.
#pragma GCC visibility push(default)
#include "QVCore.h"
#pragma GCC visibility pop

#include "ExportSupport.h"
#include "session/CaptureSession.h"
#include "session/CoreResultCode.h"

namespace {

using namespace sarn::core;
using exports::Guarded;
using exports::Logger;

constexpr char kVersion[] = "3.0.15.1";

char* CopyVersion(char* out) {
  if (out == nullptr) {
    Logger::Error("$QVCore$ Source Memory for Version Number is NULL...");
    return nullptr;
  }
  std::memcpy(out, kVersion, sizeof kVersion);
  return out;
}

}  // namespace

extern "C" {

CoreHandle CreateCoreInstance(void) {
  return Guarded("CreateCoreInstance", static_cast<CoreHandle>(nullptr), [] { return instance::CreateInstance(); });
}

void ReleaseCoreInstance(CoreHandle handle) {
  if (handle == nullptr) return;
  exports::GuardedVoid("ReleaseCoreInstance", [&] {
    if (!instance::ReleaseInstance(handle)) Logger::Error("$QVCore$ ReleaseCoreInstance: no such core instance");
  });
}

int ImageCapturingProcess(CoreHandle handle) {
  return Guarded("CaptureImage Function...", static_cast<int>(session::kSessionException), [&] {
    const auto scanner = instance::Lookup(handle, "ImageCapturingProcess");
    return scanner ? session::CaptureImage(scanner) : static_cast<int>(session::kSessionException);
  });
}

int ExitCaptureProcess(CoreHandle) {
  Logger::Error("$QVCore$ calling stop capture");
  return Guarded("ExitCaptureProcess", 0, [] {
    session::ExitCaptureProcess();
    return 0;
  });
}

int IsExtractionFinish(CoreHandle) { return instance::Module().flags.extractionFinish.load(); }

char* GetDLLVersionNumber(CoreHandle, char* out) { return CopyVersion(out); }

char* GetVersionNumber(char* out) {
  Logger::Debug("$QVCore$ GetVersionNumber...");
  return CopyVersion(out);
}

}  // extern "C"
