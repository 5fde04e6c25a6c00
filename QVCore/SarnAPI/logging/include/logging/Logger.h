// The component trace every deliverable links: one time-stamped, level-tagged line per call, appended to the
// deliverable's own file. Each deliverable is built with its own flavour and keeps its own mask and lock.
// A logger never reports a failure: a line that cannot be written is dropped.
#pragma once

#include <string>
#include <string_view>

#include "logging/LoggerFlavour.h"

namespace sarn::logging {

class Logger {
 public:
  // Writes `text` at `level` whatever the mask. A level other than 1, 2, 4 or 8 writes the stamp and the text
  // without a tag.
  static void Write(int level, std::string_view text);

  // Write the text at their level when the deliverable's mask lets that level through.
  static void Debug(std::string_view text);
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);

  static void SetMask(int mask);
  static int Mask();

  // Applies a LogType by the deliverable's rule (1 all levels, 2 errors, 0 none, others per flavour).
  static void SetLogType(int logType);

  // printf-style formatting into a text of at most the flavour's limit; longer results are cut.
  static std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

  // The flavour this deliverable was built with.
  static const LoggerFlavour& Flavour();
};

}  // namespace sarn::logging
