#include "logging/LogFormat.h"

#include <cstdio>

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

bool AppendLogLine(const LoggerFlavour& flavour, int level, std::string_view text) {
  std::filesystem::path base;
  if (auto temporary = platform::folders::TemporaryFolder()) {
    base = *temporary;
  } else {
    base = platform::folders::SystemFolder();
  }
  const std::string line = ComposeLine(flavour, platform::clock::LocalNow(), level, text);
  RollOverIfFull(flavour, LogFile(flavour, base), line.size());
  if (platform::files::AppendLine(LogFile(flavour, base), line)) return true;
  // The folders are made only when a line could not be written, so that a removed folder comes back.
  if (!platform::folders::EnsureFolder(LogFolder(flavour, base))) return false;
  return platform::files::AppendLine(LogFile(flavour, base), line);
}

}  // namespace sarn::logging
