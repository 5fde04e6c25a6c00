// The core library opened by path, as an application loads it, with the exports sarn-core calls bound by name.
#pragma once

#include <filesystem>
#include <string>

#include "QVCore.h"
#include "platform/module.h"

namespace sarn::corecli {

struct CoreCalls {
  decltype(&CreateCoreInstance) createCoreInstance = nullptr;
  decltype(&ReleaseCoreInstance) releaseCoreInstance = nullptr;
  decltype(&ImageCapturingProcess) imageCapturingProcess = nullptr;
  decltype(&SetCoreLogger) setCoreLogger = nullptr;
  decltype(&IsGUIRequired) isGuiRequired = nullptr;
  decltype(&SetWindowTitle) setWindowTitle = nullptr;
  decltype(&SetMessageHeader) setMessageHeader = nullptr;
  decltype(&SetGeneralizationMode) setGeneralizationMode = nullptr;
  decltype(&SetSaveImageMode) setSaveImageMode = nullptr;
  decltype(&SetLocalFilePath) setLocalFilePath = nullptr;
  decltype(&SetImageCompressionType) setImageCompressionType = nullptr;
  decltype(&SetDataRequestParameter) setDataRequestParameter = nullptr;
  decltype(&SetFingerID) setFingerId = nullptr;
  decltype(&SetUserID) setUserId = nullptr;
  decltype(&SetKeyFileName) setKeyFileName = nullptr;
  decltype(&SetCorvexKeyFileName) setCorvexKeyFileName = nullptr;
  decltype(&SetCertificateFileName) setCertificateFileName = nullptr;
  decltype(&IsCertificateFileExist) isCertificateFileExist = nullptr;
  decltype(&GetTemplateData) getTemplateData = nullptr;
  decltype(&GetTemplateDataSize) getTemplateDataSize = nullptr;
  decltype(&GetImageData) getImageData = nullptr;
  decltype(&GetImageDataWidth) getImageDataWidth = nullptr;
  decltype(&GetImageDataHeight) getImageDataHeight = nullptr;
  decltype(&GetISOImageData) getIsoImageData = nullptr;
  decltype(&GetISOImageDataSize) getIsoImageDataSize = nullptr;
  decltype(&GetBMPImageData) getBmpImageData = nullptr;
  decltype(&GetBMPImageDataSize) getBmpImageDataSize = nullptr;
  decltype(&GetImageQuality) getImageQuality = nullptr;
  decltype(&SavedImagePath) savedImagePath = nullptr;
  decltype(&GetscnrSerialNumber) getSerialNumber = nullptr;
  decltype(&GetComputerMacID) getComputerMacId = nullptr;
  decltype(&GetEncTemplateData) getEncTemplateData = nullptr;
  decltype(&GetEncTemplateDataSize) getEncTemplateDataSize = nullptr;
  decltype(&GetDataXmlData) getDataXml = nullptr;
  decltype(&GetHmacXmlData) getHmacXml = nullptr;
  decltype(&GetUidaiSessionKeyData) getUidaiSessionKey = nullptr;
  decltype(&GetCXSessionKeyData) getCxSessionKey = nullptr;
  decltype(&GetUidaiCertificateExpireDateData) getCertificateExpiry = nullptr;
  decltype(&GetDe63XmlData) getDe63 = nullptr;
  decltype(&GetDe127XmlData) getDe127 = nullptr;
  decltype(&GetTerminalIDData) getTerminalId = nullptr;
  decltype(&GetEncTimeStamp) getEncTimeStamp = nullptr;
  decltype(&GetConnectedDevice) getConnectedDevice = nullptr;
};

class CoreBinding {
 public:
  // False with `error` set when the library or one of the calls is missing.
  bool Open(const std::filesystem::path& library, std::string& error);
  const CoreCalls& Calls() const { return calls_; }
  // True when the library exports `name`.
  bool Resolves(std::string_view name) const;

 private:
  platform::module::Module module_;
  CoreCalls calls_;
};

// The core library beside this program: ../lib/libQVCore.so from its own folder.
std::filesystem::path DefaultCoreLibrary();

}  // namespace sarn::corecli
