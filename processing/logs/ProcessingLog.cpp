#include "processing/ProcessingLog.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "logging/StampedLog.h"

namespace sarn::processing {
namespace {

// The sequence numbers tried before a rollover gives up.
constexpr int kMaxRolloverSequence = 100000;

void RollOver(const std::filesystem::path& folder, const std::filesystem::path& current) {
  const auto utc = platform::clock::UtcNow();
  for (int sequence = 1; sequence <= kMaxRolloverSequence; ++sequence) {
    const std::filesystem::path target = folder / RolledLogName(utc, sequence);
    if (::renameat2(AT_FDCWD, current.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
      return;
    }
    if (errno != EEXIST) {
      return;
    }
  }
}

}  // namespace

std::string ProcessingLogStamp(const platform::clock::CalendarTime& local) { return logging::BracketStamp(local); }

std::string RolledLogName(const platform::clock::CalendarTime& utc, int sequence) {
  char name[96];
  std::snprintf(name, sizeof name, "Veltra-%d-%d-%d-%d.log", utc.day, utc.month, utc.year, sequence);
  return name;
}

void AppendProcessingLogEntry(const std::filesystem::path& folder, std::string_view text) {
  const std::filesystem::path current = folder / kProcessingLogFile;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(current, error);
  if (!error && size >= kProcessingLogRolloverBytes) {
    RollOver(folder, current);
  }
  logging::AppendStampedEntry(current, ProcessingLogStamp(platform::clock::LocalNow()), text, "\n");
}

}  // namespace sarn::processing

void WriteProcessingLog(const char* text, int enabled) {
  if (enabled != 1 || text == nullptr) {
    return;
  }
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  if (error) {
    return;
  }
  sarn::processing::AppendProcessingLogEntry(here / sarn::processing::kProcessingLogFolder, text);
}
