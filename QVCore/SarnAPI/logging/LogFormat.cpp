#include "logging/LogFormat.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files.h"
#include "platform/folders.h"

namespace sarn::logging {

bool LevelPasses(const LoggerFlavour& flavour, int mask, int level) {
  if ((mask & level) != 0) return true;
  constexpr int kDebugAndError = kLevelDebug | kLevelError;
  return flavour.debugWithErrorOpensAll && (mask & kDebugAndError) == kDebugAndError;
}

int MaskForLogType(const LoggerFlavour& flavour, int logType, int previousMask) {
  switch (logType) {
    case kLogTypeNone:
      return 0;
    case kLogTypeAll:
      return kLevelDebug | kLevelInfo | kLevelWarning | kLevelError;
    case kLogTypeErrors:
      return kLevelError;
    default:
      return flavour.otherLogType == OtherLogType::KeepMask ? previousMask : 0;
  }
}

std::string_view LevelTag(int level) {
  switch (level) {
    case kLevelDebug:
      return "DEBUG   ::=>";
    case kLevelInfo:
      return "INFO    ::=>";
    case kLevelWarning:
      return "WARNING ::=>";
    case kLevelError:
      return "ERROR   ::=>";
    default:
      return {};
  }
}

std::string FormatStamp(const LoggerFlavour& flavour, const platform::clock::CalendarTime& time) {
  char stamp[64];
  if (flavour.milliseconds) {
    std::snprintf(stamp, sizeof stamp, "%02d/%02d::%02d:%02d:%02d:%03d-> ", time.day, time.month, time.hour,
                  time.minute, time.second, time.millisecond);
  } else {
    std::snprintf(stamp, sizeof stamp, "%02d/%02d::%02d:%02d:%02d:: ", time.day, time.month, time.hour,
                  time.minute, time.second);
  }
  return stamp;
}

std::string EscapeForLog(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

std::string ComposeLine(const LoggerFlavour& flavour, const platform::clock::CalendarTime& time, int level,
                        std::string_view text) {
  std::string line = FormatStamp(flavour, time);
  if (const std::string_view tag = LevelTag(level); !tag.empty()) {
    line += tag;
    line += ' ';
  }
  line += EscapeForLog(text);
  line += '\n';
  return line;
}

std::filesystem::path LogFolder(const LoggerFlavour& flavour, const std::filesystem::path& base) {
  std::filesystem::path folder = base;
  for (const std::string_view part : flavour.subFolders) {
    if (!part.empty()) folder /= part;
  }
  return folder;
}

std::filesystem::path LogFile(const LoggerFlavour& flavour, const std::filesystem::path& base) {
  return LogFolder(flavour, base) / flavour.fileName;
}

void RollOverIfFull(const LoggerFlavour& flavour, const std::filesystem::path& file, std::size_t adding) {
  if (flavour.rollBytes == 0) return;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error || size + adding <= flavour.rollBytes) return;
  auto rolled = [&file](int n) { return std::filesystem::path(file.native() + "." + std::to_string(n)); };
  std::filesystem::remove(rolled(flavour.keptRolls), error);
  for (int n = flavour.keptRolls - 1; n >= 1; --n) std::filesystem::rename(rolled(n), rolled(n + 1), error);
  if (flavour.keptRolls > 0) {
    std::filesystem::rename(file, rolled(1), error);
  } else {
    std::filesystem::remove(file, error);
  }
}

namespace {

// The first refusal of a log place is told once per process: in the flavour's file below the system folder
// when that holds up, and on stderr by a program.
void ReportRefusedOnce(const LoggerFlavour& flavour, const std::string& why) {
  static std::atomic<bool> reported{false};
  if (reported.exchange(true)) return;
  const std::string text = "the log folder is refused, lines are dropped: " + why;
  if (flavour.program) std::fprintf(stderr, "%s\n", text.c_str());
  const std::filesystem::path system = platform::folders::SystemFolder();
  const std::filesystem::path folder = LogFolder(flavour, system);
  if (!platform::folders::WhyNotOwnFolder(folder, true).empty()) return;
  platform::files::AppendLine(folder / flavour.fileName,
                              ComposeLine(flavour, platform::clock::LocalNow(), kLevelError, text));
}

}  // namespace

bool AppendLogLine(const LoggerFlavour& flavour, int level, std::string_view text) {
  std::string refusedTemporary;
  std::filesystem::path base;
  if (auto temporary = platform::folders::TemporaryFolder(&refusedTemporary)) {
    base = *temporary;
  } else {
    base = platform::folders::SystemFolder();
  }
  if (!refusedTemporary.empty()) ReportRefusedOnce(flavour, refusedTemporary);
  const std::string line = ComposeLine(flavour, platform::clock::LocalNow(), level, text);
  const std::filesystem::path folder = LogFolder(flavour, base);
  // Every level is walked without following links, and made when missing.
  if (const std::string why = platform::folders::WhyNotOwnFolder(folder, true); !why.empty()) {
    ReportRefusedOnce(flavour, why);
    return false;
  }
  const std::filesystem::path file = folder / flavour.fileName;
  RollOverIfFull(flavour, file, line.size());
  if (platform::files::AppendLine(file, line)) return true;
  ReportRefusedOnce(flavour, file.string() + ": " + std::strerror(errno));
  return false;
}

}  // namespace sarn::logging
