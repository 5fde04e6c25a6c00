// NFIQ and ISO template of the stored image, under the plug-in's lock.
#include "Callbacks.h"
#include "PluginState.h"
#include "ProcessingSeam.h"
#include "logging/Logger.h"
#include "scanner/ScannerResultCodes.h"

namespace sarn::csd200 {
namespace {

using logging::Logger;
using namespace scanner;

// Success with the template stored, or a failure; a refusal or a size outside the buffer leaves a zeroed
// template of size 0.
int ExtractLocked(StoredCapture& capture, Processing& processing) {
  // The stored bytes always hold the stored size; a view never reaches past them.
  const bool whole = capture.width > 0 && capture.height > 0 && capture.byteCount > 0 && static_cast<std::size_t>(capture.byteCount) <= capture.raw.size() &&
                     static_cast<std::size_t>(capture.width) * static_cast<std::size_t>(capture.height) <=
                         static_cast<std::size_t>(capture.byteCount);
  const GreyView image{whole ? capture.raw.data() : nullptr, capture.width, capture.height, kResolutionPpi};
  std::int32_t nfiq = 0;
  processing.Nfiq(image, nfiq);  // a failure leaves 0
  capture.nfiq = nfiq;

  capture.templateBuffer.fill(0);
  capture.templateSize = 0;
  TemplateRequest request;
  request.nfiq = capture.nfiq;
  request.maxMinutiae = kMaxMinutiae;
  std::int32_t size = 0;
  const int status = processing.Template(image, request, capture.templateBuffer, size);
  if (status != 0 || size <= 0 || static_cast<std::size_t>(size) > capture.templateBuffer.size()) {
    Logger::Error(Logger::Format("$CSD200$ extraction failed (%d, %d bytes)", status, size));
    capture.templateBuffer.fill(0);
    return kPluginFailed;
  }
  capture.templateSize = size;
  return kPluginSuccess;
}

}  // namespace

int RunExtraction() {
  auto& state = State();
  {
    std::lock_guard<std::mutex> hold(state.mutex);
    auto& capture = state.capture;
    if (capture.byteCount == 0) {
      Logger::Error("$CSD200$ image is null");
      capture.templateSize = 0;
      state.lastError = kPluginFailed;
    } else {
      try {
        state.lastError = ExtractLocked(capture, CurrentProcessing());
      } catch (...) {
        Logger::Error("$CSD200$ Exception Occurred in RunExtraction Function...");
        capture.templateBuffer.fill(0);
        capture.templateSize = 0;
        state.lastError = kPluginFailed;
      }
    }
  }
  Logger::Info("$UareU$ end of extraction");
  return state.lastError;
}

}  // namespace sarn::csd200
