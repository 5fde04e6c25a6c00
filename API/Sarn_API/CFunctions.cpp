// The library's exported C functions: thin entries over the shared state and routines.
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "ApiCodes.h"
#include "ApiState.h"
#include "CaptureRoutine.h"
#include "Matching.h"
#include "MessageBoxes.h"
#include "SARN_API.h"
#include "ScannerUtilities.h"
#include "StoreCalls.h"
#include "logging/Logger.h"
#include "platform/folders.h"

using namespace sarn::api;
using sarn::logging::Logger;

namespace {

constexpr std::size_t kLongestFolderText = 1023;

// Copies a non-empty text into its field; one that does not fit is refused (-518) and refuses the next capture
// until the setter gets one that fits.
template <std::size_t Width>
void SetCheckedText(const char* text, BoundedText<Width>& field, CheckedSetter setter, const char* name) {
  if (text == nullptr || text[0] == '\0') return;
  RequestInputs& in = State().inputs;
  const auto bit = static_cast<unsigned>(setter);
  if (field.Assign({text, strnlen(text, Width)})) {
    in.refusedSetters &= ~bit;
    return;
  }
  in.refusedSetters |= bit;
  Logger::Error(std::string("$SARN_API$ ") + name + " exceeds its field; refused");
  ShowCodeBox(kApiInputTooLong);
  State().errorCode.store(kApiInputTooLong);
}

std::string DefaultImageFolder() {
  const std::filesystem::path folder = sarn::platform::folders::SystemFolder() / "CORVEX";
  sarn::platform::folders::EnsureFolder(folder);
  return folder.string() + "/";
}

template <std::size_t Width>
char* Text(BoundedText<Width>& field) {
  return field.Area().data();
}

}  // namespace

#pragma GCC visibility push(default)
extern "C" {

void GetFeature(const char* userId, int finger) { RunCaptureEntry(CaptureEntry::kFeature, userId, finger, 0); }
void GetFeatureAccrual(const char* userId, int finger) {
  RunCaptureEntry(CaptureEntry::kFeatureAccrual, userId, finger, 0);
}
void GetFeatureUIDAIData(int finger) { RunCaptureEntry(CaptureEntry::kUidai, nullptr, finger, 0); }
void GetFeatureNPCIData(int finger) { RunCaptureEntry(CaptureEntry::kNpci, nullptr, finger, 0); }
void GetFeatureBFDData(int finger) { RunCaptureEntry(CaptureEntry::kBestFinger, nullptr, finger, 0); }
void GetFeatureTFAData(int finger, int captureAttempt) {
  RunCaptureEntry(CaptureEntry::kTwoFinger, nullptr, finger, captureAttempt);
}

void FormBFDXML(void) { FormBestFingerBlock(); }
void ClearBFDData(void) { ClearBestFingers(); }
int BFDCaptureStatus(void) { return State().bestFinger.captureStatus; }

void SessionID(const char* text) {
  SetCheckedText(text, State().inputs.sessionId, CheckedSetter::kSessionId, "SessionID");
}
void TimeStamp(const char* text) {
  SetCheckedText(text, State().inputs.timeStamp, CheckedSetter::kTimeStamp, "TimeStamp");
}
void UIDAIXMLVersion(const char* text) {
  SetCheckedText(text, State().inputs.pidVersion, CheckedSetter::kPidVersion, "UIDAIXMLVersion");
}
void DemoXML(const char* text) { SetCheckedText(text, State().inputs.demoXml, CheckedSetter::kDemoXml, "DemoXML"); }
void PVXML(const char* text) { SetCheckedText(text, State().inputs.pvXml, CheckedSetter::kPvXml, "PVXML"); }
void UIDAICertFile(const char* path) {
  SetCheckedText(path, State().inputs.certificateFile, CheckedSetter::kCertificateFile, "UIDAICertFile");
}
void UIDAICert(const char* certificateText) {
  SetCheckedText(certificateText, State().inputs.certificateText, CheckedSetter::kCertificateText, "UIDAICert");
}

void WindowTitle(const char* title) {
  if (title == nullptr) return;
  auto& field = State().inputs.windowTitle;
  if (!field.Assign({title, strnlen(title, decltype(State().inputs.windowTitle)::kWidth)})) {
    Logger::Error("$SARN_API$ WindowTitle exceeds its field; refused");
  }
}

char* LocalFilePath(const char* folder) {
  if (folder == nullptr) return nullptr;
  auto& field = State().inputs.localFilePath;
  const std::size_t length = strnlen(folder, kLongestFolderText + 1);
  if (length == 0 || length > kLongestFolderText) return Text(field);
  try {
    std::error_code error;
    // The core puts the file name right after the folder text, so a folder gets its closing separator; one that
    // no longer fits with it changes nothing, as an over-long text does.
    std::string text(folder, length);
    if (!std::filesystem::is_directory(text, error)) {
      field.Assign(DefaultImageFolder());
    } else if (text.back() == '/' || length < kLongestFolderText) {
      if (text.back() != '/') text += '/';
      field.Assign(text);
    }
  } catch (const std::exception&) {
    Logger::Error("$SARN_API$ Exception Occurred in LocalFilePath Function...");
  }
  return Text(field);
}

void SaveImage(int mode) { State().inputs.saveImage = mode; }
void EnableLog(int logType) { State().inputs.enableLog = logType; }
void EnableEncryption(int flag) { State().inputs.enableEncryption = flag; }
void IsGUIRequired(int flag) { State().inputs.guiRequired = flag; }

char* Feature(void) { return Text(State().results.feature); }
char* StringImage(void) { return Text(State().results.stringImage); }
char* SavedImagePath(void) { return Text(State().results.savedImagePath); }
char* SerialNumber(void) { return Text(State().results.serialNumber); }
char* EncTimeStamp(void) { return Text(State().results.encTimeStamp); }
char* DataXML(void) { return Text(State().results.dataXml); }
char* HmacXML(void) { return Text(State().results.hmacXml); }
char* UIDAIEncSessionKey(void) { return Text(State().results.uidaiSessionKey); }
char* CXSessionKey(void) { return Text(State().results.cxSessionKey); }
char* UIDAICertExpiryDate(void) { return Text(State().results.certificateExpiry); }
char* TerminalID(void) { return Text(State().results.terminalId); }
char* DE63Data(void) { return Text(State().results.de63); }
char* DE127PartialData(void) { return Text(State().results.de127); }
char* ComputerMacID(void) { return Text(State().results.computerMacId); }
int NFIQValue(void) { return State().bestFinger.nfiq[0]; }
int CaptureAttempt(void) { return State().bestFinger.attempts[0]; }
int ErrorCode(void) { return State().errorCode.load(); }
const char* VersionNumber(void) { return kApiVersion; }
char* GetBMPImageData(void) { return LastCaptureBmpText(); }

int BioCompare(const char* templateA, const char* templateB) { return CompareTemplateTexts(templateA, templateB); }
int GeneralizeTemplate(const char* template1, const char* template2, const char* template3) {
  return GeneraliseTemplateTexts(template1, template2, template3);
}
int StartIdentification(const char* galleryTemplate) { return StartIdentificationSeries(galleryTemplate); }
int NextIdentification(const char* probeTemplate) { return IdentifyProbe(probeTemplate); }
void EndIdentification(void) { EndIdentificationSeries(); }
int IsIdentificationStarted(void) { return State().identification.started; }

int IsScannerConnected(void) { return CheckScannerConnected(); }
char* GetScannerName(void) { return Text(State().scanner.name); }
int WriteDataToScannerMemory(const char* text, int dataId) { return WriteScannerText(text, dataId); }
int ReadDataFromScanner(int dataId) { return ReadScannerText(dataId); }
char* GetReadData(void) { return Text(State().scanner.readData); }
int GetReadDataSize(void) { return State().scanner.readDataSize; }
int DeleteDataFromScanner(void) { return DeleteScannerText(); }
void StopCapture(void) { StopRunningCapture(); }

}  // extern "C"
#pragma GCC visibility pop
