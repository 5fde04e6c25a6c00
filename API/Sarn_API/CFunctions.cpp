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
#include "Setters.h"
#include "StoreCalls.h"

using namespace sarn::api;

namespace {

// A non-empty C text; the scan stops past the widest field, so an over-long text is refused whole.
constexpr std::size_t kLongestScan = 4096;  // past the widest field

void SetNonEmpty(RequestText which, const char* text) {
  if (text == nullptr || text[0] == '\0') return;
  SetRequestText(which, {text, strnlen(text, kLongestScan)});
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

void SessionID(const char* text) { SetNonEmpty(RequestText::kSessionId, text); }
void TimeStamp(const char* text) { SetNonEmpty(RequestText::kTimeStamp, text); }
void UIDAIXMLVersion(const char* text) { SetNonEmpty(RequestText::kPidVersion, text); }
void DemoXML(const char* text) { SetNonEmpty(RequestText::kDemoXml, text); }
void PVXML(const char* text) { SetNonEmpty(RequestText::kPvXml, text); }
void UIDAICertFile(const char* path) { SetNonEmpty(RequestText::kCertificateFile, path); }
void UIDAICert(const char* certificateText) { SetNonEmpty(RequestText::kCertificateText, certificateText); }

void WindowTitle(const char* title) {
  if (title != nullptr) SetWindowTitle({title, strnlen(title, kLongestScan)});
}

char* LocalFilePath(const char* folder) {
  if (folder == nullptr) return nullptr;
  SetExistingLocalFolder({folder, strnlen(folder, kLongestFolderText + 1)});
  return Text(State().inputs.localFilePath);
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
