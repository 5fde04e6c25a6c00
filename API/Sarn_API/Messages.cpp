// The messages come from the public header, so the boxes and the applications show the same texts.
#include "ApiCodes.h"
#include "SARN_API.h"

namespace sarn::api {

static_assert(kApiCaptureRunning == SARN_API_CAPTURE_RUNNING);
static_assert(kApiInvalidFinger == SARN_API_INVALID_FINGER);
static_assert(kApiInvalidAttempt == SARN_API_INVALID_ATTEMPT);
static_assert(kApiBfdCleared == SARN_API_BFD_CLEARED);
static_assert(kApiSessionIdEmpty == SARN_API_SESSION_ID_EMPTY);
static_assert(kApiSessionIdTooLong == SARN_API_SESSION_ID_TOO_LONG);
static_assert(kApiTimeStampEmpty == SARN_API_TIME_STAMP_EMPTY);
static_assert(kApiTimeStampTooLong == SARN_API_TIME_STAMP_TOO_LONG);
static_assert(kApiPublicKeyMissing == SARN_API_PUBLIC_KEY_MISSING);
static_assert(kApiCertificateMissing == SARN_API_CERTIFICATE_MISSING);
static_assert(kApiFingerMismatch == SARN_API_FINGER_MISMATCH);
static_assert(kApiComparisonFailed == SARN_API_COMPARISON_FAILED);
static_assert(kApiFingerAlreadyGiven == SARN_API_FINGER_ALREADY_GIVEN);
static_assert(kApiEncryptionFailed == SARN_API_ENCRYPTION_FAILED);
static_assert(kApiSameFingerAgain == SARN_API_SAME_FINGER_AGAIN);
static_assert(kApiCoreNotLoaded == SARN_API_CORE_NOT_LOADED);
static_assert(kApiInvalidUserId == SARN_API_INVALID_USER_ID);
static_assert(kApiPreviousAttemptMissing == SARN_API_PREVIOUS_ATTEMPT_MISSING);
static_assert(kApiInputTooLong == SARN_API_INPUT_TOO_LONG);
static_assert(kMatchMissingText == SARN_MATCH_MISSING_TEXT && kMatchBadBase64 == SARN_MATCH_BAD_BASE64 &&
              kMatchFailed == SARN_MATCH_FAILED && kMatchNoIdentification == SARN_MATCH_NO_IDENTIFICATION);
static_assert(kScannerBadArgument == SARN_SCANNER_BAD_ARGUMENT && kScannerNoCore == SARN_SCANNER_NO_CORE);

std::string_view ApiMessage(int code) { return SarnApiMessage(code); }

}  // namespace sarn::api
