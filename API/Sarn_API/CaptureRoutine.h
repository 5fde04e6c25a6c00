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

// The three families of entry points (C functions, Java native methods, COM members) differ in their finger
// ranges, in how they refuse a user ID and in which entries apply the default-folder rule.
enum class ApiFamily { kC, kJava, kCom };

// `userId` is read by the two feature entries, `attempt` by the two-finger entry. True when an argument was
// refused (what a COM member reports as 1); a capture that ran or was refused for a running one gives false.
bool RunCaptureEntry(CaptureEntry entry, const char* userId, int finger, int attempt,
                     ApiFamily family = ApiFamily::kC);

}  // namespace sarn::api
