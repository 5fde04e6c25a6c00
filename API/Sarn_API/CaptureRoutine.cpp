#include "CaptureRoutine.h"

#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>

#include "ApiCodes.h"
#include "ApiState.h"
#include "CoreBinding.h"
#include "MessageBoxes.h"
#include "ResultFetchers.h"
#include "Stores.h"
#include "logging/Logger.h"
#include "platform/files.h"
#include "platform/folders.h"

namespace sarn::api {

using logging::Logger;
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kLongestSessionId = 36;
constexpr std::size_t kLongestTimeStamp = 32;

// One capture call at a time; the stop request lasts until the call returns.
class CaptureCall {
 public:
  CaptureCall() : owner_(!State().capturing.exchange(true)) {}
  ~CaptureCall() {
    if (!owner_) return;
    std::lock_guard stops(State().stopMutex);
    State().stopRequested.store(false);
    State().capturing.store(false);
  }
  bool Owner() const { return owner_; }

 private:
  bool owner_;
};

void Fail(int code) {
  ShowCodeBox(code);
  State().errorCode.store(code);
}

struct FingerRange {
  int lowest;
  int highest;
};

FingerRange RangeOf(CaptureEntry entry, ApiFamily family) {
  const bool fromOne = entry == CaptureEntry::kBestFinger || entry == CaptureEntry::kTwoFinger ||
                       (entry == CaptureEntry::kUidai && family != ApiFamily::kC) ||
                       (entry == CaptureEntry::kNpci && family == ApiFamily::kCom);
  return fromOne ? FingerRange{1, 10} : FingerRange{0, 10};
}

bool TakesUserId(CaptureEntry entry) {
  return entry == CaptureEntry::kFeature || entry == CaptureEntry::kFeatureAccrual;
}

// When the entry applies the default-folder rule.
enum class FolderRule { kNever, kWhenSaving, kWhenSavingExactlyOne };

FolderRule FolderRuleOf(CaptureEntry entry, ApiFamily family) {
  switch (family) {
    case ApiFamily::kC:
      return entry == CaptureEntry::kBestFinger || entry == CaptureEntry::kTwoFinger ? FolderRule::kNever
                                                                                     : FolderRule::kWhenSaving;
    case ApiFamily::kJava:
      return entry == CaptureEntry::kFeatureAccrual ? FolderRule::kWhenSaving : FolderRule::kNever;
    case ApiFamily::kCom:
      if (entry == CaptureEntry::kBestFinger) return FolderRule::kWhenSavingExactlyOne;
      return entry == CaptureEntry::kFeature || entry == CaptureEntry::kTwoFinger ? FolderRule::kNever
                                                                                  : FolderRule::kWhenSaving;
  }
  return FolderRule::kNever;
}

int ModeOf(CaptureEntry entry) {
  switch (entry) {
    case CaptureEntry::kNpci: return kModeNpci;
    case CaptureEntry::kUidai: return kModeUidai;
    case CaptureEntry::kBestFinger: return kModeBestFinger;
    case CaptureEntry::kTwoFinger: return kModeTwoFinger;
    default: return kModeTemplate;
  }
}

int GeneralisationOf(CaptureEntry entry) {
  return entry == CaptureEntry::kFeatureAccrual || entry == CaptureEntry::kBestFinger ? 1 : 0;
}

// Save flag set and no folder given: the kit's system folder + "/CORVEX/", made when missing.
void ApplyDefaultFolder(FolderRule rule) {
  RequestInputs& in = State().inputs;
  if (rule == FolderRule::kNever || in.saveImage == 0) return;
  if (rule == FolderRule::kWhenSavingExactlyOne && in.saveImage != 1) return;
  if (in.localFilePath.Length() >= 2) return;
  const fs::path folder = platform::folders::SystemFolder() / "CORVEX";
  platform::folders::EnsureFolder(folder);
  in.localFilePath.Assign(folder.string() + "/");
}

bool UserIdFits(const char* userId) {
  const std::size_t length = userId == nullptr ? 0 : strnlen(userId, kUserIdLength + 1);
  return length != 0 && length <= static_cast<std::size_t>(kUserIdLength);
}

// Checks of the entry point, in order; false after a refusal. The C functions check the finger first and refuse a
// bad user ID with -516; the Java and COM entries take the user ID first and refuse a bad one silently.
bool AcceptArguments(CaptureEntry entry, ApiFamily family, const char* userId, int finger, int attempt) {
  RequestInputs& in = State().inputs;
  if (TakesUserId(entry) && family != ApiFamily::kC) {
    if (!UserIdFits(userId)) return false;
    in.userId.Assign(userId);
  }
  const FingerRange range = RangeOf(entry, family);
  if (finger < range.lowest || finger > range.highest) {
    Fail(kApiInvalidFinger);
    return false;
  }
  if (TakesUserId(entry) && family == ApiFamily::kC && !UserIdFits(userId)) {
    Fail(kApiInvalidUserId);
    return false;
  }
  in.fingerId = finger;
  if (entry == CaptureEntry::kTwoFinger) {
    if (attempt < 1 || attempt > 4) {
      Fail(kApiInvalidAttempt);
      return false;
    }
    in.captureAttempt = attempt;
  }
  if (TakesUserId(entry) && family == ApiFamily::kC) in.userId.Assign(userId);
  return true;
}

// Session ID and time stamp of the encrypted-template mode.
bool AcceptSessionTexts() {
  const RequestInputs& in = State().inputs;
  const std::size_t session = in.sessionId.Length();
  const std::size_t stamp = in.timeStamp.Length();
  int code = 0;
  if (session == 0) code = kApiSessionIdEmpty;
  else if (session > kLongestSessionId) code = kApiSessionIdTooLong;
  else if (stamp == 0) code = kApiTimeStampEmpty;
  else if (stamp > kLongestTimeStamp) code = kApiTimeStampTooLong;
  if (code == 0) return true;
  Fail(code);
  return false;
}

// `folder` + "/" + `name` into `field`; false when it does not fit.
template <std::size_t Width>
bool ComposePath(BoundedText<Width>& field, const fs::path& folder, const char* name) {
  return field.Assign((folder / name).string());
}

// The certificate the core gets: the given path, else the given text written to the temporary folder, else the
// default certificate beside this library. False when none can be named.
bool ChooseCertificate(const fs::path& apiFolder) {
  RequestInputs& in = State().inputs;
  if (!in.certificateFile.Empty()) return true;
  if (in.certificateText.Empty()) return ComposePath(in.certificateFile, apiFolder, "uidai_auth_stage.cer");
  const auto temporary = platform::folders::TemporaryFolder();
  if (!temporary) return false;
  const fs::path file = *temporary / "certContent.cer";
  if (!platform::files::WriteAtomically(file, in.certificateText.View())) {
    std::error_code ignored;
    fs::remove(file, ignored);  // never an older certificate in its place
    Logger::Error("$SARN_API$ Unable to write the certificate text");
    return false;
  }
  return in.certificateFile.Assign(file.string());
}

// Keys, certificate and PID fragments of the sealed modes; false after -508 or -509.
bool HandOverSealingInputs(const CoreTable& core, CoreHandle h, const fs::path& apiFolder) {
  RequestInputs& in = State().inputs;
  if (!ComposePath(in.keyFilePath, apiFolder, "public.key")) {
    Fail(kApiPublicKeyMissing);
    return false;
  }
  core.SetKeyFileName(h, in.keyFilePath.CStr());
  if (!ChooseCertificate(apiFolder)) {
    Fail(kApiCertificateMissing);
    return false;
  }
  core.SetCertificateFileName(h, in.certificateFile.CStr());
  Logger::Info("$SARN_API$ Certificate " + std::string(in.certificateFile.View()));
  core.SetPidXMLVersion(h, in.pidVersion.CStr());
  core.SetDemoXML(h, in.demoXml.CStr());
  core.SetPvXML(h, in.pvXml.CStr());
  if (core.IsPublicKeyFileExist(h) != 0) {
    Logger::Error("$SARN_API$ publickey file not exist..");
    Fail(kApiPublicKeyMissing);
    return false;
  }
  if (core.IsCertificateFileExist(h) != 0) {
    Logger::Error("$SARN_API$ certificate file not exist..");
    Fail(kApiCertificateMissing);
    return false;
  }
  return true;
}

// Session ID, time stamp and partner key of the encrypted-template mode; false after -508.
bool HandOverSessionTexts(const CoreTable& core, CoreHandle h, const fs::path& apiFolder) {
  RequestInputs& in = State().inputs;
  core.SetAppSessionID(h, in.sessionId.CStr(), static_cast<int>(in.sessionId.Length()));
  core.SetAppTimeStamp(h, in.timeStamp.CStr(), static_cast<int>(in.timeStamp.Length()));
  if (!ComposePath(in.keyFilePath, apiFolder, "public.key")) {
    Fail(kApiPublicKeyMissing);
    return false;
  }
  core.SetCorvexKeyFileName(h, in.keyFilePath.CStr());
  if (core.IsPublicKeyFileExist(h) != 0) {
    Fail(kApiPublicKeyMissing);
    return false;
  }
  return true;
}

void HandOverSessionSettings(const CoreTable& core, CoreHandle h, int generalise) {
  const RequestInputs& in = State().inputs;
  core.SetImageCompressionType(h, 2);
  core.SetSaveImageMode(h, in.saveImage);
  core.SetLocalFilePath(h, in.localFilePath.CStr());
  Logger::Info("$SARN_API$ Local folder " + std::string(in.localFilePath.View()));
  core.SetGeneralizationMode(h, generalise);
  core.SetFingerID(h, in.fingerId);
  core.SetUserID(h, in.userId.CStr());
  core.SetDataRequestParameter(h, in.dataRequestMode);
}

void FetchByMode(const CoreTable& core, CoreHandle h, int generalise, int sessionResult) {
  const RequestInputs& in = State().inputs;
  const int mode = in.dataRequestMode;
  if (mode == kModeTemplate && in.enableEncryption == 0) FetchPlainTemplate(core, h);
  if (mode == kModeEncryptedTemplate) FetchEncryptedTemplate(core, h);
  if (mode == kModeNpci) FetchNpciResults(core, h);
  if (mode == kModeUidai) FetchSealedResults(core, h);
  if (mode == kModeBestFinger) KeepBestFinger(core, h, sessionResult);
  if (mode == kModeTwoFinger) KeepTwoFingerAttempt(core, h, sessionResult);
  if (generalise == 1 && (mode == kModeTemplate || mode == kModeEncryptedTemplate)) FetchImageRecord(core, h);
}

void CaptureImage(int generalise) {
  ApiState& s = State();
  RequestInputs& in = s.inputs;
  const auto apiFolder = ApiFolder().value_or(fs::path());
  Logger::SetLogType(in.enableLog);
  Logger::Debug("$SARN_API$ Log Information Started in Core... ");
  ClearResultBuffers();
  if (in.refusedSetters != 0) {
    Fail(kApiInputTooLong);
    return;
  }
  if (in.dataRequestMode == kModeTemplate && in.enableEncryption == 1) {
    in.dataRequestMode = kModeEncryptedTemplate;
    if (!AcceptSessionTexts()) return;
  }
  Logger::Debug("$SARN_API$ Start of CaptureImage Function...");
  const CoreTable* core = nullptr;
  CoreHandle h = nullptr;
  {
    CoreBinding& binding = CoreBinding::Get();
    std::lock_guard lock(binding.Mutex());
    if (binding.CreateInstance(in.enableLog) != 0) {
      Logger::Error("$SARN_API$ Unable to load the core dll...");
      Fail(kApiCoreNotLoaded);
      return;
    }
    core = binding.Table();
    h = binding.Instance();
  }
  core->SetMessageHeader(h, kApiCaption);
  core->IsGUIRequired(h, in.guiRequired == 1 ? 1 : 0);
  core->SetWindowTitle(h, in.windowTitle.CStr());
  FetchAdapterAddress(*core, h);
  if (in.dataRequestMode >= kModeNpci && !HandOverSealingInputs(*core, h, apiFolder)) return;
  HandOverSessionSettings(*core, h, generalise);
  if (in.dataRequestMode == kModeEncryptedTemplate && !HandOverSessionTexts(*core, h, apiFolder)) return;
  Logger::Debug(Logger::Format("$SARN_API$ SetCalibrationCount: Calibration Count is %d", s.captureCount));
  core->SetCalibrationCount(h, s.captureCount);

  // A stop that came before the session starts keeps it from starting.
  const int result = s.stopRequested.load() ? kSessionStopped : core->ImageCapturingProcess(h);
  s.errorCode.store(result);
  FetchSerialNumber(*core, h);
  s.bestFinger.nfiq[0] = core->GetImageQuality(h);
  s.bestFinger.attempts[0] = core->GetFingerprintCapturedAttempt(h);
  FetchByMode(*core, h, generalise, result);
  FetchEncTimeStamp(*core, h);
  ++s.captureCount;
  ResetRequestInputs();
  Logger::Debug("$SARN_API$ End of CaptureImage Function...");
}

}  // namespace

bool RunCaptureEntry(CaptureEntry entry, const char* userId, int finger, int attempt, ApiFamily family) {
  CaptureCall call;
  if (!call.Owner()) {
    State().errorCode.store(kApiCaptureRunning);
    return false;
  }
  try {
    if (!AcceptArguments(entry, family, userId, finger, attempt)) return true;
    ApplyDefaultFolder(FolderRuleOf(entry, family));
    State().inputs.dataRequestMode = ModeOf(entry);
    CaptureImage(GeneralisationOf(entry));
  } catch (const std::exception&) {
    Logger::Error("$SARN_API$ Exception Occurred in CaptureImage Function...");
  }
  return false;
}

}  // namespace sarn::api
