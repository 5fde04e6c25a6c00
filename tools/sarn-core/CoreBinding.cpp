#include "CoreBinding.h"

#include "platform/folders.h"

namespace sarn::corecli {

bool CoreBinding::Open(const std::filesystem::path& library, std::string& error) {
  module_ = platform::module::Module::Open(library, error);
  if (!module_.IsOpen()) return false;
  bool complete = true;
  const auto bind = [&](auto& slot, const char* name) {
    slot = module_.Function<std::remove_reference_t<decltype(slot)>>(name, error);
    if (slot == nullptr) complete = false;
  };
  CoreCalls& c = calls_;
  bind(c.createCoreInstance, "CreateCoreInstance");
  bind(c.releaseCoreInstance, "ReleaseCoreInstance");
  bind(c.imageCapturingProcess, "ImageCapturingProcess");
  bind(c.setCoreLogger, "SetCoreLogger");
  bind(c.isGuiRequired, "IsGUIRequired");
  bind(c.setWindowTitle, "SetWindowTitle");
  bind(c.setMessageHeader, "SetMessageHeader");
  bind(c.setGeneralizationMode, "SetGeneralizationMode");
  bind(c.setSaveImageMode, "SetSaveImageMode");
  bind(c.setLocalFilePath, "SetLocalFilePath");
  bind(c.setImageCompressionType, "SetImageCompressionType");
  bind(c.setDataRequestParameter, "SetDataRequestParameter");
  bind(c.setFingerId, "SetFingerID");
  bind(c.setUserId, "SetUserID");
  bind(c.setKeyFileName, "SetKeyFileName");
  bind(c.setCorvexKeyFileName, "SetCorvexKeyFileName");
  bind(c.setCertificateFileName, "SetCertificateFileName");
  bind(c.isCertificateFileExist, "IsCertificateFileExist");
  bind(c.getTemplateData, "GetTemplateData");
  bind(c.getTemplateDataSize, "GetTemplateDataSize");
  bind(c.getImageData, "GetImageData");
  bind(c.getImageDataWidth, "GetImageDataWidth");
  bind(c.getImageDataHeight, "GetImageDataHeight");
  bind(c.getIsoImageData, "GetISOImageData");
  bind(c.getIsoImageDataSize, "GetISOImageDataSize");
  bind(c.getBmpImageData, "GetBMPImageData");
  bind(c.getBmpImageDataSize, "GetBMPImageDataSize");
  bind(c.getImageQuality, "GetImageQuality");
  bind(c.savedImagePath, "SavedImagePath");
  bind(c.getSerialNumber, "GetscnrSerialNumber");
  bind(c.getComputerMacId, "GetComputerMacID");
  bind(c.getEncTemplateData, "GetEncTemplateData");
  bind(c.getEncTemplateDataSize, "GetEncTemplateDataSize");
  bind(c.getDataXml, "GetDataXmlData");
  bind(c.getHmacXml, "GetHmacXmlData");
  bind(c.getUidaiSessionKey, "GetUidaiSessionKeyData");
  bind(c.getCxSessionKey, "GetCXSessionKeyData");
  bind(c.getCertificateExpiry, "GetUidaiCertificateExpireDateData");
  bind(c.getDe63, "GetDe63XmlData");
  bind(c.getDe127, "GetDe127XmlData");
  bind(c.getTerminalId, "GetTerminalIDData");
  bind(c.getEncTimeStamp, "GetEncTimeStamp");
  bind(c.getConnectedDevice, "GetConnectedDevice");
  return complete;
}

bool CoreBinding::Resolves(std::string_view name) const {
  std::string error;
  return module_.Symbol(std::string(name).c_str(), error) != nullptr;
}

std::filesystem::path DefaultCoreLibrary() {
  static const int anchor = 0;
  const auto folder = platform::folders::ModuleFolder(&anchor);
  return (folder ? *folder : std::filesystem::path(".")) / ".." / "lib" / "libQVCore.so";
}

}  // namespace sarn::corecli
