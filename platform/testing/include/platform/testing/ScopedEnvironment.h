// Test helpers: set or clear environment variables for the life of an object, and make scratch folders.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sarn::platform::testing {

// Sets (or, with nullopt, clears) one environment variable and restores its old value on destruction.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) previous_ = old;
    Apply(value);
  }
  ~ScopedEnvironment() { Apply(previous_); }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  void Apply(const std::optional<std::string>& value) {
    if (value) {
      setenv(name_.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  std::string name_;
  std::optional<std::string> previous_;
};

// The scratch folder the test launcher gives each test ($SARN_TEST_DIR), or the system's temporary folder.
inline std::filesystem::path TestScratchFolder() {
  if (const char* dir = std::getenv("SARN_TEST_DIR"); dir != nullptr && *dir != '\0') return dir;
  return std::filesystem::temp_directory_path();
}

// A new, empty folder below the scratch folder, named after `stem`.
inline std::filesystem::path FreshFolder(const std::string& stem) {
  static int counter = 0;
  std::filesystem::path folder = TestScratchFolder() / (stem + "-" + std::to_string(++counter));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace sarn::platform::testing
