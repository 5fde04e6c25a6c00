// The pure parts of the Logger: which levels pass, how a line looks, where the file lies.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "logging/LoggerFlavour.h"
#include "platform/clock.h"

namespace sarn::logging {

// True when a line of `level` is written under `mask`.
bool LevelPasses(const LoggerFlavour& flavour, int mask, int level);

// The mask after a SetLogger-style call with `logType`: 1 all four levels, 2 errors only, 0 none.
int MaskForLogType(const LoggerFlavour& flavour, int logType, int previousMask);

// "DEBUG   ::=>" ... "ERROR   ::=>", or empty for any other level.
std::string_view LevelTag(int level);

// "07/03::14:05:09:042-> ", or "07/03::14:05:09:: " in the service's build.
std::string FormatStamp(const LoggerFlavour& flavour, const platform::clock::CalendarTime& time);

// Text with trailing line ends dropped and every other control character written as \xNN.
std::string EscapeForLog(std::string_view text);

// One whole line: stamp, tag, a space and the escaped text, then a line feed; with no tag the text follows the
// stamp directly.
std::string ComposeLine(const LoggerFlavour& flavour, const platform::clock::CalendarTime& time, int level,
                        std::string_view text);

// The folder and the file of the flavour's log below `base`.
std::filesystem::path LogFolder(const LoggerFlavour& flavour, const std::filesystem::path& base);
std::filesystem::path LogFile(const LoggerFlavour& flavour, const std::filesystem::path& base);

// Before `adding` bytes go to `file`: rolls it over when the flavour bounds its size and it would pass it.
void RollOverIfFull(const LoggerFlavour& flavour, const std::filesystem::path& file, std::size_t adding);

// Appends one line of `level` to the flavour's file below the temporary folder (the system folder when the
// temporary folder cannot be had), creating the missing sub-folders. False when the line was dropped.
bool AppendLogLine(const LoggerFlavour& flavour, int level, std::string_view text);

}  // namespace sarn::logging
