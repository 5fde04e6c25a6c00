// The core's scanner exports: thin C entry points over the client. No exception leaves them.
#pragma GCC visibility push(default)
#include "pipe/CoreScannerExports.h"
#pragma GCC visibility pop

#include <exception>
#include <string>

#include "logging/Logger.h"
#include "pipe/PipeClient.h"
#include "protocol/PipeSizes.h"
#include "protocol/ServiceResultCode.h"

namespace {

constexpr int kFailed = -1;

template <typename Body, typename Result>
Result Guarded(const char* routine, Result onException, Body body) {
  try {
    return body();
  } catch (const std::exception& error) {
    sarn::logging::Logger::Error(std::string("$QVCore$ Exception Occurred in ") + routine + ": " + error.what());
  } catch (...) {
    sarn::logging::Logger::Error(std::string("$QVCore$ Exception Occurred in ") + routine);
  }
  return onException;
}

}  // namespace

extern "C" {

ScannerStatusReply GetConnectedDevice(CoreHandle) {
  ScannerStatusReply failed{};
  failed.connectionState = sarn::protocol::kPipeOpenFailed;
  return Guarded("GetConnectedDevice", failed, [] { return sarn::core::pipe::GetConnectedDevice(); });
}

int WriteDataToScanner(CoreHandle, const char* data, int size, int dataId) {
  return Guarded("WriteDataToScanner", kFailed,
                 [&] { return sarn::core::pipe::WriteDataToScanner(data, size, dataId); });
}

int ReadDataFromScanner(CoreHandle, char* out, int* size, int dataId) {
  return Guarded("ReadDataFromScanner", kFailed, [&] {
    return sarn::core::pipe::ReadDataFromScanner(
        std::span<char>(out, out != nullptr ? sarn::protocol::kStorageDataBytes : 0), size, dataId);
  });
}

int DeleteDataFromScanner(CoreHandle) {
  return Guarded("DeleteDataFromScanner", kFailed, [] { return sarn::core::pipe::DeleteDataFromScanner(); });
}

}  // extern "C"
