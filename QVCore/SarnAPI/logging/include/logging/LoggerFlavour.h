// What differs between the deliverables' builds of the Logger: folder, file, time stamp and level rule.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sarn::logging {

// What a LogType value other than 0, 1 or 2 does to the mask.
enum class OtherLogType { KeepMask, ClearMask };

struct LoggerFlavour {
  std::string_view name;
  std::array<std::string_view, 3> subFolders;  // below the base folder, unused places empty
  std::string_view fileName;
  bool milliseconds;            // "...:%03d-> " stamp, else the service's "...:: " stamp
  bool debugWithErrorOpensAll;  // the service writes every level when its mask holds both 1 and 8
  OtherLogType otherLogType;
  std::size_t formatLimit;  // longest text the formatting function produces
  // A file that would grow past `rollBytes` is first renamed to "<name>.1" (".1" to ".2" and so on, the oldest
  // of `keptRolls` dropped), so that no writer can fill the disk through the log. 0: one file without bound.
  std::uintmax_t rollBytes = 0;
  int keptRolls = 0;
  // A program's logger also says on stderr that its log folder was refused; a library leaves its host's
  // streams alone.
  bool program = false;
};

namespace flavours {

inline constexpr LoggerFlavour Core{"core", {"Talvenic Morvane", "SarnAPI", ""}, "ZRN-WOLK.LOG",
                                    true, false, OtherLogType::KeepMask, 500};
inline constexpr LoggerFlavour Api{"api", {"Talvenic Morvane", "SarnAPI", ""}, "ZRN-WOLK.LOG",
                                   true, false, OtherLogType::ClearMask, 500};
inline constexpr LoggerFlavour Plugin{"plugin", {"Talvenic Morvane", "Scanner", "CSD200"}, "ZRN-WOLK.LOG",
                                      true, false, OtherLogType::ClearMask, 500};
inline constexpr LoggerFlavour Service{"service", {"Talvenic Morvane", "Morvane Service", ""}, "Morvane.LOG",
                                       false, true, OtherLogType::ClearMask, 1024, 8u << 20, 3, true};

}  // namespace flavours

// Level bits of the mask.
inline constexpr int kLevelDebug = 1;
inline constexpr int kLevelInfo = 2;
inline constexpr int kLevelWarning = 4;
inline constexpr int kLevelError = 8;

// LogType values callers pass to the SetLogger family.
inline constexpr int kLogTypeNone = 0;
inline constexpr int kLogTypeAll = 1;
inline constexpr int kLogTypeErrors = 2;

}  // namespace sarn::logging
