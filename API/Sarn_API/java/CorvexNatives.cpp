// The native methods of SARN_API.Corvex over the library's shared state and routines. Java strings cross as
// UTF-16 converted to and from the UTF-8 the fields hold; no exception of ours reaches the JVM.
#include <jni.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ApiCodes.h"
#include "ApiState.h"
#include "CaptureRoutine.h"
#include "Matching.h"
#include "SARN_API_Corvex.h"
#include "ScannerUtilities.h"
#include "Setters.h"
#include "StoreCalls.h"
#include "logging/Logger.h"
#include "platform/text.h"

using namespace sarn::api;

namespace {

namespace text = sarn::platform::text;

constexpr jint kFailedInt = -1;

// The text of a Java string; nullopt for a null reference, an unpaired surrogate or U+0000.
std::optional<std::string> ReadText(JNIEnv* env, jstring value) {
  if (value == nullptr) return std::nullopt;
  const jsize length = env->GetStringLength(value);
  std::u16string units(static_cast<std::size_t>(length), u'\0');
  env->GetStringRegion(value, 0, length, reinterpret_cast<jchar*>(units.data()));
  if (env->ExceptionCheck()) return std::nullopt;
  return text::Utf16ToUtf8(units);
}

// A new Java string of a UTF-8 text (each ill-formed part one U+FFFD); null, with the JVM's OutOfMemoryError
// pending, when none can be made.
jstring NewText(JNIEnv* env, std::string_view utf8) {
  const std::u16string units = text::Utf8ToUtf16(utf8);
  return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

void Logged(const char* where) {
  sarn::logging::Logger::Error(std::string("$SARN_API$ Exception Occurred in ") + where + " Function...");
}

template <typename Body>
void Guarded(const char* where, Body body) {
  try {
    body();
  } catch (...) {
    Logged(where);
  }
}

template <typename Body>
jint GuardedInt(const char* where, jint failed, Body body) {
  try {
    return body();
  } catch (...) {
    Logged(where);
    return failed;
  }
}

template <std::size_t Width>
jstring FieldText(JNIEnv* env, const char* where, const BoundedText<Width>& field) {
  try {
    return NewText(env, field.View());
  } catch (...) {
    Logged(where);
    return nullptr;
  }
}

void Capture(JNIEnv* env, jstring userId, jint finger, CaptureEntry entry, const char* where) {
  Guarded(where, [&] {
    const std::optional<std::string> id = ReadText(env, userId);
    if (!id) return;
    RunCaptureEntry(entry, id->c_str(), finger, 0, ApiFamily::kJava);
  });
}

void SetText(JNIEnv* env, jstring value, RequestText which, const char* where) {
  Guarded(where, [&] {
    if (const auto given = ReadText(env, value)) SetRequestText(which, *given);
  });
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_SARN_1API_Corvex_GetFeatureUIDAIData(JNIEnv*, jobject, jint finger) {
  Guarded("GetFeatureUIDAIData",
          [&] { RunCaptureEntry(CaptureEntry::kUidai, nullptr, finger, 0, ApiFamily::kJava); });
}
JNIEXPORT void JNICALL Java_SARN_1API_Corvex_GetFeatureNPCIData(JNIEnv*, jobject, jint finger) {
  Guarded("GetFeatureNPCIData", [&] { RunCaptureEntry(CaptureEntry::kNpci, nullptr, finger, 0, ApiFamily::kJava); });
}
JNIEXPORT void JNICALL Java_SARN_1API_Corvex_GetFeatureBFDData(JNIEnv*, jobject, jint finger) {
  Guarded("GetFeatureBFDData",
          [&] { RunCaptureEntry(CaptureEntry::kBestFinger, nullptr, finger, 0, ApiFamily::kJava); });
}
JNIEXPORT void JNICALL Java_SARN_1API_Corvex_GetFeatureTFAData(JNIEnv*, jobject, jint finger, jint attempt) {
  Guarded("GetFeatureTFAData",
          [&] { RunCaptureEntry(CaptureEntry::kTwoFinger, nullptr, finger, attempt, ApiFamily::kJava); });
}
JNIEXPORT void JNICALL Java_SARN_1API_Corvex_GetFeature(JNIEnv* env, jobject, jstring userId, jint finger) {
  Capture(env, userId, finger, CaptureEntry::kFeature, "GetFeature");
}
JNIEXPORT void JNICALL Java_SARN_1API_Corvex_GetFeatureAccrual(JNIEnv* env, jobject, jstring userId, jint finger) {
  Capture(env, userId, finger, CaptureEntry::kFeatureAccrual, "GetFeatureAccrual");
}

JNIEXPORT void JNICALL Java_SARN_1API_Corvex_FormBFDXML(JNIEnv*, jobject) {
  Guarded("FormBFDXML", [] { FormBestFingerBlock(); });
}
JNIEXPORT void JNICALL Java_SARN_1API_Corvex_ClearBFDData(JNIEnv*, jobject) {
  Guarded("ClearBFDData", [] { ClearBestFingers(); });
}
JNIEXPORT jint JNICALL Java_SARN_1API_Corvex_BFDCaptureStatus(JNIEnv*, jobject) {
  return State().bestFinger.captureStatus;
}

// The live template (second) is template A of the compare, the gallery template B.
JNIEXPORT jint JNICALL Java_SARN_1API_Corvex_BioCompare(JNIEnv* env, jobject, jstring first, jstring second) {
  return GuardedInt("BioCompare", kMatchFailed, [&]() -> jint {
    const auto gallery = ReadText(env, first);
    const auto live = ReadText(env, second);
    if (!gallery || !live) return 0;
    return CompareTemplateTexts(live->c_str(), gallery->c_str());
  });
}
JNIEXPORT jint JNICALL Java_SARN_1API_Corvex_GeneralizeTemplate(JNIEnv* env, jobject, jstring t1, jstring t2,
                                                                jstring t3) {
  constexpr jint kNotObtained = -12;
  return GuardedInt("GeneralizeTemplate", kFailedInt, [&]() -> jint {
    const auto first = ReadText(env, t1);
    if (!first) return kNotObtained;
    const auto second = ReadText(env, t2);
    if (!second) return kNotObtained;
    const auto third = ReadText(env, t3);
    if (!third) return kNotObtained;
    return GeneraliseTemplateTexts(first->c_str(), second->c_str(), third->c_str());
  });
}

JNIEXPORT jint JNICALL Java_SARN_1API_Corvex_IsScannerConnected(JNIEnv*, jobject) {
  return GuardedInt("IsScannerConnected", kFailedInt, [] { return CheckScannerConnected(); });
}
JNIEXPORT jint JNICALL Java_SARN_1API_Corvex_ErrorCode(JNIEnv*, jobject) { return State().errorCode.load(); }
JNIEXPORT jint JNICALL Java_SARN_1API_Corvex_NFIQValue(JNIEnv*, jobject) { return State().bestFinger.nfiq[0]; }
JNIEXPORT jint JNICALL Java_SARN_1API_Corvex_CaptureAttempt(JNIEnv*, jobject) {
  return State().bestFinger.attempts[0];
}

JNIEXPORT void JNICALL Java_SARN_1API_Corvex_EnableLog(JNIEnv*, jobject, jint logType) {
  State().inputs.enableLog = logType;
}
JNIEXPORT void JNICALL Java_SARN_1API_Corvex_EnableEncryption(JNIEnv*, jobject, jint flag) {
  State().inputs.enableEncryption = flag;
}
JNIEXPORT void JNICALL Java_SARN_1API_Corvex_SaveImage__I(JNIEnv*, jobject, jint mode) {
  State().inputs.saveImage = mode;
}
JNIEXPORT void JNICALL Java_SARN_1API_Corvex_IsGUIRequired(JNIEnv*, jobject, jboolean required) {
  State().inputs.guiRequired = required ? 1 : 0;
}

JNIEXPORT void JNICALL Java_SARN_1API_Corvex_SessionID(JNIEnv* env, jobject, jstring value) {
  SetText(env, value, RequestText::kSessionId, "SessionID");
}
JNIEXPORT void JNICALL Java_SARN_1API_Corvex_TimeStamp__Ljava_lang_String_2(JNIEnv* env, jobject, jstring value) {
  SetText(env, value, RequestText::kTimeStamp, "TimeStamp");
}
JNIEXPORT void JNICALL Java_SARN_1API_Corvex_LocalFilePath__Ljava_lang_String_2(JNIEnv* env, jobject,
                                                                              jstring value) {
  Guarded("LocalFilePath", [&] {
    if (const auto folder = ReadText(env, value)) CopyLocalFolder(*folder);
  });
}
JNIEXPORT void JNICALL Java_SARN_1API_Corvex_UIDAIXMLVersion(JNIEnv* env, jobject, jstring value) {
  SetText(env, value, RequestText::kPidVersion, "UIDAIXMLVersion");
}
JNIEXPORT void JNICALL Java_SARN_1API_Corvex_DemoXML(JNIEnv* env, jobject, jstring value) {
  SetText(env, value, RequestText::kDemoXml, "DemoXML");
}
JNIEXPORT void JNICALL Java_SARN_1API_Corvex_PVXML(JNIEnv* env, jobject, jstring value) {
  SetText(env, value, RequestText::kPvXml, "PVXML");
}
JNIEXPORT void JNICALL Java_SARN_1API_Corvex_UIDAICertFile(JNIEnv* env, jobject, jstring value) {
  SetText(env, value, RequestText::kCertificateFile, "UIDAICertFile");
}
JNIEXPORT void JNICALL Java_SARN_1API_Corvex_UIDAICert(JNIEnv* env, jobject, jstring value) {
  SetText(env, value, RequestText::kCertificateText, "UIDAICert");
}
JNIEXPORT void JNICALL Java_SARN_1API_Corvex_WindowTitle(JNIEnv* env, jobject, jstring value) {
  Guarded("WindowTitle", [&] {
    if (const auto title = ReadText(env, value)) SetWindowTitle(*title);
  });
}

JNIEXPORT jstring JNICALL Java_SARN_1API_Corvex_Feature(JNIEnv* env, jobject) {
  return FieldText(env, "Feature", State().results.feature);
}
JNIEXPORT jstring JNICALL Java_SARN_1API_Corvex_StringImage(JNIEnv* env, jobject) {
  return FieldText(env, "StringImage", State().results.stringImage);
}
JNIEXPORT jstring JNICALL Java_SARN_1API_Corvex_SavedImagePath(JNIEnv* env, jobject) {
  return FieldText(env, "SavedImagePath", State().results.savedImagePath);
}
JNIEXPORT jstring JNICALL Java_SARN_1API_Corvex_LocalFilePath__(JNIEnv* env, jobject) {
  return FieldText(env, "LocalFilePath", State().inputs.localFilePath);
}
JNIEXPORT jstring JNICALL Java_SARN_1API_Corvex_TimeStamp__(JNIEnv* env, jobject) {
  return FieldText(env, "TimeStamp", State().results.encTimeStamp);
}
JNIEXPORT jstring JNICALL Java_SARN_1API_Corvex_SerialNumber(JNIEnv* env, jobject) {
  return FieldText(env, "SerialNumber", State().results.serialNumber);
}
JNIEXPORT jstring JNICALL Java_SARN_1API_Corvex_TerminalID(JNIEnv* env, jobject) {
  return FieldText(env, "TerminalID", State().results.terminalId);
}
JNIEXPORT jstring JNICALL Java_SARN_1API_Corvex_DataXML(JNIEnv* env, jobject) {
  return FieldText(env, "DataXML", State().results.dataXml);
}
JNIEXPORT jstring JNICALL Java_SARN_1API_Corvex_HmacXML(JNIEnv* env, jobject) {
  return FieldText(env, "HmacXML", State().results.hmacXml);
}
JNIEXPORT jstring JNICALL Java_SARN_1API_Corvex_UIDAIEncSessionKey(JNIEnv* env, jobject) {
  return FieldText(env, "UIDAIEncSessionKey", State().results.uidaiSessionKey);
}
JNIEXPORT jstring JNICALL Java_SARN_1API_Corvex_CXEncSessionKey(JNIEnv* env, jobject) {
  return FieldText(env, "CXEncSessionKey", State().results.cxSessionKey);
}
JNIEXPORT jstring JNICALL Java_SARN_1API_Corvex_UIDAICertExpiryDate(JNIEnv* env, jobject) {
  return FieldText(env, "UIDAICertExpiryDate", State().results.certificateExpiry);
}
JNIEXPORT jstring JNICALL Java_SARN_1API_Corvex_DE63Data(JNIEnv* env, jobject) {
  return FieldText(env, "DE63Data", State().results.de63);
}
JNIEXPORT jstring JNICALL Java_SARN_1API_Corvex_DE127PartialData(JNIEnv* env, jobject) {
  return FieldText(env, "DE127PartialData", State().results.de127);
}
JNIEXPORT jstring JNICALL Java_SARN_1API_Corvex_ComputerMacID(JNIEnv* env, jobject) {
  return FieldText(env, "ComputerMacID", State().results.computerMacId);
}
JNIEXPORT jstring JNICALL Java_SARN_1API_Corvex_VersionNumber(JNIEnv* env, jobject) {
  try {
    return NewText(env, kApiVersion);
  } catch (...) {
    Logged("VersionNumber");
    return nullptr;
  }
}
JNIEXPORT jstring JNICALL Java_SARN_1API_Corvex_GetBMPImageData(JNIEnv* env, jobject) {
  try {
    const std::unique_ptr<char, decltype(&std::free)> bmp(LastCaptureBmpText(), &std::free);
    return bmp ? NewText(env, bmp.get()) : nullptr;
  } catch (...) {
    Logged("GetBMPImageData");
    return nullptr;
  }
}

}  // extern "C"
