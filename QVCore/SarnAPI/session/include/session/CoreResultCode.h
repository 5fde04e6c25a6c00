// Results of ImageCapturingProcess.
#pragma once

namespace sarn::core::session {

enum CoreResultCode : int {
  kSessionOk = 0,
  kWindowOpenElsewhere = -101,  // a capture window is open, a session runs already, or the window cannot open
  kSessionException = -104,
  kNoScannerFound = -851,
  kNoScannerPlugin = -852,
  kNoPluginFolder = -853,
  kServiceUnavailable = -855,
  kCaptureExchangeFailed = -856,
  kFakeFinger = -861,
  kGeneralisationFailed = -901,
  kQualityFailed = -902,
  kTemplateEmpty = -903,
  kTemplateTooLarge = -904,
  kCaptureFailed = -905,
  kNoImage = -906,
  kSessionStopped = -907,
  kStopRefused = -908,
};

}  // namespace sarn::core::session
