// The capture calls: argument checks of each entry point, then the one routine that hands the request inputs to
// the core, runs a blocking capture session and fetches what the mode produced.
#pragma once

namespace sarn::api {

enum class CaptureEntry { kFeature, kFeatureAccrual, kUidai, kNpci, kBestFinger, kTwoFinger };

// Data-request modes as the core reads them.
inline constexpr int kModeTemplate = 0;
inline constexpr int kModeEncryptedTemplate = 1;
inline constexpr int kModeNpci = 2;
inline constexpr int kModeUidai = 3;
inline constexpr int kModeBestFinger = 4;
inline constexpr int kModeTwoFinger = 5;

// `userId` is read by the two feature entries, `attempt` by the two-finger entry.
void RunCaptureEntry(CaptureEntry entry, const char* userId, int finger, int attempt);

}  // namespace sarn::api
