// The library's own result codes, as the public header names them, for the code that must not see that header
// (it declares C functions under the same names as some of the core's exports).
#pragma once

#include <string_view>

namespace sarn::api {

enum ApiCode : int {
  kApiCaptureRunning = -101,
  kApiInvalidFinger = -501,
  kApiInvalidAttempt = -502,
  kApiBfdCleared = -503,
  kApiSessionIdEmpty = -504,
  kApiSessionIdTooLong = -505,
  kApiTimeStampEmpty = -506,
  kApiTimeStampTooLong = -507,
  kApiPublicKeyMissing = -508,
  kApiCertificateMissing = -509,
  kApiFingerMismatch = -510,
  kApiComparisonFailed = -511,
  kApiFingerAlreadyGiven = -512,
  kApiEncryptionFailed = -513,
  kApiSameFingerAgain = -514,
  kApiCoreNotLoaded = -515,
  kApiInvalidUserId = -516,
  kApiPreviousAttemptMissing = -517,
  kApiInputTooLong = -518,
};

// Results of the matching calls.
inline constexpr int kMatchMissingText = -5;
inline constexpr int kMatchBadBase64 = -8;
inline constexpr int kMatchFailed = -11;
inline constexpr int kMatchNoIdentification = -27;

// Results of the scanner utilities beside the service's codes.
inline constexpr int kScannerBadArgument = -5;
inline constexpr int kScannerNoCore = -1;

// The session result of a capture that was stopped.
inline constexpr int kSessionStopped = -907;

inline constexpr const char* kApiCaption = "SARN_API";
inline constexpr const char* kApiVersion = "3.10.4.1";

// The message of `code`, as the public header's SarnApiMessage gives it.
std::string_view ApiMessage(int code);

}  // namespace sarn::api
