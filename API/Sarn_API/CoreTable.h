// The core's entry points the library calls, bound by name from the loaded core library. A table is only ever
// published whole: every entry resolved.
#pragma once

#include "QVCore.h"

namespace sarn::api {

#define SARN_API_CORE_EXPORTS(X)                                                                              \
  X(CreateCoreInstance) X(ReleaseCoreInstance) X(SetCoreLogger) X(SetGeneralizationMode)                      \
  X(ImageCapturingProcess) X(SetSaveImageMode) X(SetLocalFilePath) X(SetMessageHeader) X(SavedImagePath)      \
  X(SetCalibrationCount) X(GetTemplateData) X(GetTemplateDataSize) X(GetISOImageData) X(GetImageDataWidth)     \
  X(GetImageDataHeight) X(GetISOImageDataSize) X(CompareFingerprints) X(SetAppTimeStamp) X(SetDemoXML)         \
  X(SetPvXML) X(SetPidXMLVersion) X(GetTerminalIDData) X(GetscnrSerialNumber) X(GetEncTimeStamp)               \
  X(GetDataXmlData) X(GetUidaiSessionKeyData) X(GetCXSessionKeyData) X(GetHmacXmlData)                         \
  X(GetUidaiCertificateExpireDateData) X(GetDe63XmlData) X(GetDe127XmlData) X(GetEncTemplateDataSize)          \
  X(GetEncTemplateData) X(SetFingerID) X(SetAppSessionID) X(IsPublicKeyFileExist) X(IsCertificateFileExist)    \
  X(SetImageCompressionType) X(SetCertificateFileName) X(SetCorvexKeyFileName) X(SetKeyFileName) X(SetUserID)  \
  X(SetDataRequestParameter) X(GetImageQuality) X(GetFingerprintCapturedAttempt) X(FormBFDEncryption)          \
  X(FormTwoAuthentication) X(GetComputerMacID) X(SetWindowTitle) X(IsGUIRequired) X(GeneralizeTemplate)        \
  X(GetBMPImageData) X(GetBMPImageDataSize) X(GetConnectedDevice) X(WriteDataToScanner)                        \
  X(ReadDataFromScanner) X(DeleteDataFromScanner) X(ExitCaptureProcess)

struct CoreTable {
#define SARN_API_CORE_SLOT(name) decltype(&::name) name = nullptr;
  SARN_API_CORE_EXPORTS(SARN_API_CORE_SLOT)
#undef SARN_API_CORE_SLOT
};

}  // namespace sarn::api
