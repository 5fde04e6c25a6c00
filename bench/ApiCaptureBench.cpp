// One capture call of the public API against the fake core, which answers at once: the library's own cost per
// capture (binding kept, instance replaced, buffers cleared, inputs handed over, results fetched).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "ApiHarness.h"

namespace {

using sarn::api::testing::ApiLibrary;

void ApiCaptureOnFakeCore(benchmark::State& state, bool uidai) {
  std::string pattern = (std::filesystem::temp_directory_path() / "sarn-api-bench.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    state.SkipWithError("no scratch folder");
    return;
  }
  for (const char* name : {"SARN_TEMP_DIR", "SARN_SYSTEM_DIR", "SARN_TEST_DIR"}) setenv(name, pattern.c_str(), 1);
  {
    ApiLibrary api;
    api.IsGUIRequired(0);
    for (auto _ : state) {
      if (uidai) {
        api.GetFeatureUIDAIData(2);
      } else {
        api.GetFeature("bench", 2);
      }
      if (api.ErrorCode() != 0) state.SkipWithError("capture failed");
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(pattern, ignored);
}

BENCHMARK_CAPTURE(ApiCaptureOnFakeCore, feature, false);
BENCHMARK_CAPTURE(ApiCaptureOnFakeCore, uidai, true);

}  // namespace
