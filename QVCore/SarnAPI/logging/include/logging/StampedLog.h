// The kit's stamped log files beside the Logger's: the processing trace, the processing library's error logs and
// the sealing layer's error-text logs. An entry is a stamp of local time, the text and an ending, appended to its
// file with one write.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace sarn::logging {

// "[5/3/2026 - 9:5:7:42]": month/day/year - hour:minute:second:millisecond, without padding.
std::string BracketStamp(const platform::clock::CalendarTime& time);

// "Sun May  3 09:05:07 2026\n": the C library's asctime form in the C locale.
std::string AsctimeStamp(const platform::clock::CalendarTime& time);

// Appends stamp, text and ending to `file` with one write, creating the file's folder when missing. False when
// the entry was dropped.
bool AppendStampedEntry(const std::filesystem::path& file, std::string_view stamp, std::string_view text,
                        std::string_view ending);

}  // namespace sarn::logging
