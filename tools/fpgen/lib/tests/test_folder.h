// The test's private scratch folder.
#pragma once

#include <cstdlib>
#include <filesystem>

namespace fpgen::testing {

inline std::filesystem::path ScratchFolder() {
  const char* folder = std::getenv("SARN_TEST_DIR");
  return folder && *folder ? std::filesystem::path(folder) : std::filesystem::temp_directory_path();
}

}  // namespace fpgen::testing
