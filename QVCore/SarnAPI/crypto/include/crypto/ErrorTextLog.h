// The error-text logs of the sealing layer: one line per failure, "[month/day/year - hour:minute:second:ms]"
// (local time, no padding) directly followed by the text and one line end. The crypto helpers write
// "ZRN-WOLK.log" and the sealing builders "Cxf-Core.LOG", both in the system folder. Lines are appended with
// one write each, under one lock for the process.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace sarn::core::crypto {

inline constexpr std::string_view kCryptoLogFileName = "ZRN-WOLK.log";

// The line for `text` at `time`: the prefix, the text without its trailing line ends, "\n".
std::string ErrorTextLine(const platform::clock::CalendarTime& time, std::string_view text);

// Appends the line for `text` (time from the kit's clock) to `file`, creating its folder. An empty text writes
// nothing. A line that cannot be written is dropped.
void AppendErrorText(const std::filesystem::path& file, std::string_view text);

// Appends `text` to the crypto log, "ZRN-WOLK.log" in the system folder.
void CryptoErrorLog(std::string_view text);

}  // namespace sarn::core::crypto
