// The processing library's optional trace: "CXFLog.log" in the folder "Log" under the current folder, rolled
// over at 80,000 bytes to "Veltra-D-M-YYYY-N.log" (UTC date, first free N). Each entry is
// "[M/D/YYYY - H:M:S:MS]" in local time, the text and a line feed.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace sarn::processing {

inline constexpr const char* kProcessingLogFolder = "Log";
inline constexpr const char* kProcessingLogFile = "CXFLog.log";
inline constexpr std::uintmax_t kProcessingLogRolloverBytes = 80000;

// "[5/3/2026 - 9:5:7:42]"
std::string ProcessingLogStamp(const platform::clock::CalendarTime& local);

// "Veltra-5-3-2026-1.log"
std::string RolledLogName(const platform::clock::CalendarTime& utc, int sequence);

// Writes one entry into `folder` (created when missing), rolling the current file over first when it is full.
void AppendProcessingLogEntry(const std::filesystem::path& folder, std::string_view text);

}  // namespace sarn::processing

// Only enabled = 1 writes; any other value touches nothing.
void WriteProcessingLog(const char* text, int enabled);
