// A stand-in for the core library: every entry the public API binds, logging each call and answering from the
// script (FakeCoreControl.h). Variants leave some entries out (FAKE_CORE_WITHOUT_CAPTURE,
// FAKE_CORE_WITHOUT_STORAGE).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "FakeCoreControl.h"
#include "QVCore.h"

using namespace sarn::api::fakecore;

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::string Text(const char* text) { return text == nullptr ? "(null)" : text; }

std::string Handle(CoreHandle h) { return std::to_string(InstanceNumber(h)); }

std::string TemplateName(const unsigned char* bytes, int length) {
  if (bytes == nullptr || length < 1) return "none/0";
  return std::string(1, static_cast<char>(bytes[0])) + "/" + std::to_string(length);
}

void Call(const char* name, CoreHandle h, const std::string& argument = "") {
  Record(std::string(name) + " " + Handle(h) + (argument.empty() ? "" : " " + argument));
  PassGate(name);
}

char* CopyText(char* out, const std::string& text) {
  if (out != nullptr) std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

unsigned char* CopyBytes(unsigned char* out, const Bytes& bytes) {
  if (out != nullptr && !bytes.empty()) std::memcpy(out, bytes.data(), bytes.size());
  return out;
}

int Size(int* size, int value) {
  if (size != nullptr) *size = value;
  return value;
}

bool Opens(const std::string& path) {
  if (path.empty()) return false;
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

__attribute__((constructor)) void Loaded() { Record("load"); }
__attribute__((destructor)) void Unloaded() { Record("unload"); }

}  // namespace

FAKE_EXPORT CoreHandle CreateCoreInstance(void) {
  ResetStop();
  CoreHandle h = CurrentScript().noInstance ? nullptr : NewInstance();
  Record("CreateCoreInstance -> " + Handle(h));
  PassGate("CreateCoreInstance");
  return h;
}

FAKE_EXPORT void ReleaseCoreInstance(CoreHandle h) {
  const std::string number = Handle(h);
  Record("ReleaseCoreInstance " + (ReleaseInstance(h) ? number : std::string("invalid")));
}

#ifndef FAKE_CORE_WITHOUT_CAPTURE
FAKE_EXPORT int ImageCapturingProcess(CoreHandle h) {
  Call("ImageCapturingProcess", h);
  if (CurrentScript().blockCapture) {
    WaitForStop(std::chrono::seconds(60));
    return -907;
  }
  if (WaitForStop(std::chrono::milliseconds(0))) return -907;
  return CurrentScript().sessionResult;
}
#endif

FAKE_EXPORT int ExitCaptureProcess(CoreHandle h) {
  Record("ExitCaptureProcess " + Handle(h));
  RequestStop();
  return 0;
}

FAKE_EXPORT void SetCoreLogger(CoreHandle h, int logType) { Call("SetCoreLogger", h, std::to_string(logType)); }
FAKE_EXPORT void IsGUIRequired(CoreHandle h, int flag) { Call("IsGUIRequired", h, std::to_string(flag)); }
FAKE_EXPORT void SetWindowTitle(CoreHandle h, const char* title) { Call("SetWindowTitle", h, Text(title)); }
FAKE_EXPORT void SetMessageHeader(CoreHandle h, const char* caption) { Call("SetMessageHeader", h, Text(caption)); }
FAKE_EXPORT void SetGeneralizationMode(CoreHandle h, int mode) {
  Call("SetGeneralizationMode", h, std::to_string(mode));
}
FAKE_EXPORT void SetSaveImageMode(CoreHandle h, int mode) { Call("SetSaveImageMode", h, std::to_string(mode)); }
FAKE_EXPORT void SetLocalFilePath(CoreHandle h, const char* folder) { Call("SetLocalFilePath", h, Text(folder)); }
FAKE_EXPORT void SetImageCompressionType(CoreHandle h, int type) {
  Call("SetImageCompressionType", h, std::to_string(type));
}
FAKE_EXPORT int SetDataRequestParameter(CoreHandle h, int mode) {
  Call("SetDataRequestParameter", h, std::to_string(mode));
  return 0;
}
FAKE_EXPORT void SetCalibrationCount(CoreHandle h, int count) {
  Call("SetCalibrationCount", h, std::to_string(count));
}
FAKE_EXPORT void SetFingerID(CoreHandle h, int finger) { Call("SetFingerID", h, std::to_string(finger)); }
FAKE_EXPORT void SetUserID(CoreHandle h, const char* id) { Call("SetUserID", h, Text(id)); }
FAKE_EXPORT void SetAppSessionID(CoreHandle h, const char* id, int length) {
  Call("SetAppSessionID", h, Text(id) + " " + std::to_string(length));
}
FAKE_EXPORT void SetAppTimeStamp(CoreHandle h, const char* timeStamp, int length) {
  Call("SetAppTimeStamp", h, Text(timeStamp) + " " + std::to_string(length));
}
FAKE_EXPORT void SetPidXMLVersion(CoreHandle h, const char* version) { Call("SetPidXMLVersion", h, Text(version)); }
FAKE_EXPORT void SetDemoXML(CoreHandle h, const char* xml) { Call("SetDemoXML", h, Text(xml)); }
FAKE_EXPORT void SetPvXML(CoreHandle h, const char* xml) { Call("SetPvXML", h, Text(xml)); }

FAKE_EXPORT void SetKeyFileName(CoreHandle h, const char* path) {
  Call("SetKeyFileName", h, Text(path));
  CurrentPaths().key = Text(path);
}
FAKE_EXPORT void SetCorvexKeyFileName(CoreHandle h, const char* path) {
  Call("SetCorvexKeyFileName", h, Text(path));
  CurrentPaths().partnerKey = Text(path);
}
FAKE_EXPORT void SetCertificateFileName(CoreHandle h, const char* path) {
  Call("SetCertificateFileName", h, Text(path));
  CurrentPaths().certificate = Text(path);
}
FAKE_EXPORT int IsPublicKeyFileExist(CoreHandle h) {
  Call("IsPublicKeyFileExist", h);
  const Paths& paths = CurrentPaths();
  if (paths.key.empty() && paths.partnerKey.empty()) return -1;
  const bool opens = (paths.key.empty() || Opens(paths.key)) && (paths.partnerKey.empty() || Opens(paths.partnerKey));
  return opens ? 0 : -611;
}
FAKE_EXPORT int IsCertificateFileExist(CoreHandle h) {
  Call("IsCertificateFileExist", h);
  return Opens(CurrentPaths().certificate) ? 0 : -604;
}

FAKE_EXPORT unsigned char* GetTemplateData(CoreHandle h, unsigned char* out) {
  Call("GetTemplateData", h);
  return CopyBytes(out, CurrentScript().templateBytes);
}
FAKE_EXPORT int GetTemplateDataSize(CoreHandle h, int* size) {
  Call("GetTemplateDataSize", h);
  const Script& script = CurrentScript();
  const int n = script.reportedTemplateSize >= 0 ? script.reportedTemplateSize
                                                  : static_cast<int>(script.templateBytes.size());
  return Size(size, n);
}
FAKE_EXPORT int GetImageDataWidth(CoreHandle h, int* width) {
  Call("GetImageDataWidth", h);
  return Size(width, CurrentScript().width);
}
FAKE_EXPORT int GetImageDataHeight(CoreHandle h, int* height) {
  Call("GetImageDataHeight", h);
  return Size(height, CurrentScript().height);
}
FAKE_EXPORT unsigned char* GetISOImageData(CoreHandle h, unsigned char* out) {
  Call("GetISOImageData", h);
  return CopyBytes(out, CurrentScript().isoRecord);
}
FAKE_EXPORT int GetISOImageDataSize(CoreHandle h, int* size) {
  Call("GetISOImageDataSize", h);
  return Size(size, static_cast<int>(CurrentScript().isoRecord.size()));
}
FAKE_EXPORT unsigned char* GetBMPImageData(CoreHandle h, unsigned char* out) {
  Call("GetBMPImageData", h);
  return CopyBytes(out, CurrentScript().bmp);
}
FAKE_EXPORT int GetBMPImageDataSize(CoreHandle h, int* size) {
  Call("GetBMPImageDataSize", h);
  return Size(size, static_cast<int>(CurrentScript().bmp.size()));
}
FAKE_EXPORT int GetImageQuality(CoreHandle h) {
  Call("GetImageQuality", h);
  return CurrentScript().nfiq;
}
FAKE_EXPORT int GetFingerprintCapturedAttempt(CoreHandle h) {
  Call("GetFingerprintCapturedAttempt", h);
  return CurrentScript().attempts;
}
FAKE_EXPORT char* SavedImagePath(CoreHandle h, char* out) {
  Call("SavedImagePath", h);
  return CopyText(out, CurrentScript().savedImagePath);
}
FAKE_EXPORT char* GetscnrSerialNumber(CoreHandle h, char* out) {
  Call("GetscnrSerialNumber", h);
  return CopyText(out, CurrentScript().serialNumber);
}
FAKE_EXPORT char* GetComputerMacID(CoreHandle h, char* out) {
  Call("GetComputerMacID", h);
  return CopyText(out, CurrentScript().macAddress);
}

FAKE_EXPORT unsigned char* GetEncTemplateData(CoreHandle h, unsigned char* out) {
  Call("GetEncTemplateData", h);
  return CopyBytes(out, CurrentScript().encryptedTemplate);
}
FAKE_EXPORT int GetEncTemplateDataSize(CoreHandle h, int* size) {
  Call("GetEncTemplateDataSize", h);
  return Size(size, static_cast<int>(CurrentScript().encryptedTemplate.size()));
}
FAKE_EXPORT char* GetDataXmlData(CoreHandle h, char* out) {
  Call("GetDataXmlData", h);
  return CopyText(out, CurrentScript().dataXml);
}
FAKE_EXPORT char* GetHmacXmlData(CoreHandle h, char* out) {
  Call("GetHmacXmlData", h);
  return CopyText(out, CurrentScript().hmacXml);
}
FAKE_EXPORT char* GetUidaiSessionKeyData(CoreHandle h, char* out) {
  Call("GetUidaiSessionKeyData", h);
  return CopyText(out, CurrentScript().uidaiSessionKey);
}
FAKE_EXPORT char* GetCXSessionKeyData(CoreHandle h, char* out) {
  Call("GetCXSessionKeyData", h);
  return CopyText(out, CurrentScript().cxSessionKey);
}
FAKE_EXPORT char* GetUidaiCertificateExpireDateData(CoreHandle h, char* out) {
  Call("GetUidaiCertificateExpireDateData", h);
  return CopyText(out, CurrentScript().certificateExpiry);
}
FAKE_EXPORT char* GetDe63XmlData(CoreHandle h, char* out) {
  Call("GetDe63XmlData", h);
  return CopyText(out, CurrentScript().de63);
}
FAKE_EXPORT char* GetDe127XmlData(CoreHandle h, char* out) {
  Call("GetDe127XmlData", h);
  return CopyText(out, CurrentScript().de127);
}
FAKE_EXPORT char* GetTerminalIDData(CoreHandle h, char* out) {
  Call("GetTerminalIDData", h);
  return CopyText(out, CurrentScript().terminalId);
}
FAKE_EXPORT char* GetEncTimeStamp(CoreHandle h, char* out) {
  Call("GetEncTimeStamp", h);
  return CopyText(out, CurrentScript().encTimeStamp);
}

FAKE_EXPORT int FormBFDEncryption(CoreHandle h, BfdRecord record) {
  std::string lengths;
  for (int f = 1; f <= SARN_BFD_FINGER_COUNT; ++f) lengths += (f > 1 ? "," : "") + std::to_string(record.lengths[f]);
  Call("FormBFDEncryption", h, lengths);
  SealedBestFingers sealed;
  for (int f = 0; f < SARN_BFD_FINGER_COUNT; ++f) sealed.templates[f].assign(record.templates[f], record.templates[f] + SARN_BFD_ENTRY_BYTES);
  for (int f = 0; f <= SARN_BFD_FINGER_COUNT; ++f) {
    sealed.lengths[f] = record.lengths[f];
    sealed.nfiq[f] = record.nfiq[f];
    sealed.attempts[f] = record.attempts[f];
  }
  KeepBestFingerRecord(sealed);
  return CurrentScript().bestFingerSealResult;
}

FAKE_EXPORT int FormTwoAuthentication(CoreHandle h, const unsigned char* tpl, int length,
                                      const unsigned char* previousTpl, int previousLength, int previousFinger) {
  Call("FormTwoAuthentication", h,
       TemplateName(tpl, length) + " " + TemplateName(previousTpl, previousLength) + " " +
           std::to_string(previousFinger));
  return CurrentScript().twoFingerSealResult;
}

FAKE_EXPORT int CompareFingerprints(const unsigned char* a, int aLength, const unsigned char* b, int bLength) {
  Record("CompareFingerprints " + TemplateName(a, aLength) + " " + TemplateName(b, bLength));
  if (a == nullptr || b == nullptr || aLength < 1 || bLength < 1) return 0;
  const char first = static_cast<char>(a[0]);
  const char second = static_cast<char>(b[0]);
  const auto& matrix = CurrentScript().compare;
  for (const auto& key : {std::pair{first, second}, std::pair{second, first}}) {
    if (const auto found = matrix.find(key); found != matrix.end()) return found->second;
  }
  return first == second ? 1 : 0;
}

FAKE_EXPORT int GeneralizeTemplate(CoreHandle h, const unsigned char* t1, int l1, const unsigned char* t2, int l2,
                                   const unsigned char* t3, int l3) {
  Call("GeneralizeTemplate", h, TemplateName(t1, l1) + " " + TemplateName(t2, l2) + " " + TemplateName(t3, l3));
  return CurrentScript().generaliseResult;
}

#ifndef FAKE_CORE_WITHOUT_STORAGE
FAKE_EXPORT ScannerStatusReply GetConnectedDevice(CoreHandle h) {
  Call("GetConnectedDevice", h);
  return CurrentScript().status;
}
FAKE_EXPORT int WriteDataToScanner(CoreHandle h, const char* data, int size, int dataId) {
  Call("WriteDataToScanner", h, std::to_string(size) + " " + std::to_string(dataId));
  CurrentScript().storedText = Text(data);
  return CurrentScript().writeResult;
}
FAKE_EXPORT int ReadDataFromScanner(CoreHandle h, char* out, int* size, int dataId) {
  Call("ReadDataFromScanner", h, std::to_string(dataId));
  const std::string& text = CurrentScript().storedText;
  const std::size_t n = std::min<std::size_t>(text.size(), 49999);
  if (out != nullptr) {
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
  }
  Size(size, static_cast<int>(n));
  return CurrentScript().readResult;
}
FAKE_EXPORT int DeleteDataFromScanner(CoreHandle h) {
  Call("DeleteDataFromScanner", h);
  return CurrentScript().deleteResult;
}
#endif
