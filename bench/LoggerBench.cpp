// Logger: lines per second with every level open, and the cost of a level the mask filters out.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "logging/Logger.h"

namespace {

using sarn::logging::Logger;

// Points the temporary folder at a fresh private folder for the benchmark's files.
class BenchLogFolder {
 public:
  BenchLogFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sarn-bench.XXXXXX").string();
    folder_ = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    setenv("SARN_TEMP_DIR", folder_.c_str(), 1);
  }
  ~BenchLogFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

 private:
  std::string folder_;
};

void LoggerLineWritten(benchmark::State& state) {
  BenchLogFolder folder;
  Logger::SetMask(15);
  for (auto _ : state) {
    Logger::Info("$QVCore$ benchmark line with a few words of text");
  }
  state.SetItemsProcessed(state.iterations());
  Logger::SetMask(0);
}
BENCHMARK(LoggerLineWritten);

void LoggerLevelFiltered(benchmark::State& state) {
  Logger::SetMask(8);
  for (auto _ : state) {
    Logger::Debug("$QVCore$ filtered line");
  }
  state.SetItemsProcessed(state.iterations());
  Logger::SetMask(0);
}
BENCHMARK(LoggerLevelFiltered);

}  // namespace
