#include "logging/StampedLog.h"

#include <cstdio>

#include "platform/files.h"
#include "platform/folders.h"

namespace sarn::logging {
namespace {

constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

std::string BracketStamp(const platform::clock::CalendarTime& time) {
  char stamp[96];
  std::snprintf(stamp, sizeof stamp, "[%d/%d/%d - %d:%d:%d:%d]", time.month, time.day, time.year, time.hour,
                time.minute, time.second, time.millisecond);
  return stamp;
}

std::string AsctimeStamp(const platform::clock::CalendarTime& time) {
  const char* weekday = time.weekday >= 0 && time.weekday < 7 ? kWeekdays[time.weekday] : "???";
  const char* month = time.month >= 1 && time.month <= 12 ? kMonths[time.month - 1] : "???";
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%s %s %2d %02d:%02d:%02d %d\n", weekday, month, time.day, time.hour,
                time.minute, time.second, time.year);
  return stamp;
}

bool AppendStampedEntry(const std::filesystem::path& file, std::string_view stamp, std::string_view text,
                        std::string_view ending) {
  if (!platform::folders::EnsureFolder(file.parent_path())) return false;
  std::string entry;
  entry.reserve(stamp.size() + text.size() + ending.size());
  entry.append(stamp).append(text).append(ending);
  return platform::files::AppendLine(file, entry);
}

}  // namespace sarn::logging
