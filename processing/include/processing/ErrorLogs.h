// The library's three error logs in the system folder, always on: "SarnFMRLog.log" (minutiae records),
// "SarnFIRLog.log" (image records) and "SarnCXFLog.log" (compact records and extraction). Each entry is the
// local time in the C library's asctime form ("Sun May  3 09:05:07 2026" and a line feed) followed by the text
// exactly as given; an entry that cannot be written is dropped.
#pragma once

#include <string>
#include <string_view>

#include "platform/clock.h"

namespace sarn::processing {

inline constexpr const char* kFmrLogName = "SarnFMRLog.log";
inline constexpr const char* kFirLogName = "SarnFIRLog.log";
inline constexpr const char* kCxfLogName = "SarnCXFLog.log";

// "Sun May  3 09:05:07 2026\n" in the C locale.
std::string AsctimeStamp(const platform::clock::CalendarTime& time);

// Appends the stamp and `text` to `fileName` in the system folder, with one append-only write.
void AppendErrorLogEntry(const char* fileName, std::string_view text);

}  // namespace sarn::processing

void WriteFmrLog(const char* text);
void WriteFirLog(const char* text);
void WriteCxfLog(const char* text);
