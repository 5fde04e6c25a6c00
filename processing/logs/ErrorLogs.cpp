#include "processing/ErrorLogs.h"

#include <cstdio>

#include "platform/files.h"
#include "platform/folders.h"

namespace sarn::processing {
namespace {

constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

std::string AsctimeStamp(const platform::clock::CalendarTime& time) {
  const char* weekday = time.weekday >= 0 && time.weekday < 7 ? kWeekdays[time.weekday] : "???";
  const char* month = time.month >= 1 && time.month <= 12 ? kMonths[time.month - 1] : "???";
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%s %s %2d %02d:%02d:%02d %d\n", weekday, month, time.day, time.hour,
                time.minute, time.second, time.year);
  return stamp;
}

void AppendErrorLogEntry(const char* fileName, std::string_view text) {
  const std::filesystem::path folder = platform::folders::SystemFolder();
  if (!platform::folders::EnsureFolder(folder)) {
    return;
  }
  std::string entry = AsctimeStamp(platform::clock::LocalNow());
  entry.append(text);
  platform::files::AppendLine(folder / fileName, entry);
}

}  // namespace sarn::processing

using sarn::processing::AppendErrorLogEntry;

void WriteFmrLog(const char* text) { AppendErrorLogEntry(sarn::processing::kFmrLogName, text ? text : ""); }
void WriteFirLog(const char* text) { AppendErrorLogEntry(sarn::processing::kFirLogName, text ? text : ""); }
void WriteCxfLog(const char* text) { AppendErrorLogEntry(sarn::processing::kCxfLogName, text ? text : ""); }
