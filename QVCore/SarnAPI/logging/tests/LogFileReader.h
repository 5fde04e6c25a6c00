// Reads a deliverable's log file back for the Logger tests.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "logging/LogFormat.h"

namespace sarn::logging::testing {

inline std::filesystem::path TemporaryBase() { return std::getenv("SARN_TEMP_DIR"); }

inline std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file, std::ios::binary);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline void RemoveLogs() {
  std::filesystem::remove_all(TemporaryBase() / "Talvenic Morvane");
}

}  // namespace sarn::logging::testing
