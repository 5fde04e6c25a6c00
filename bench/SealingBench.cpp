// Sealed blocks: UIDAI blocks sealed per second (RSA-2048 certificate and key file, both read on every run,
// AES-256, SHA-256, a 500-byte template), with the Logger off and at debug level.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "logging/Logger.h"
#include "sealing/Dispatchers.h"
#include "testkit/Openssl.h"

namespace {

using sarn::logging::Logger;
namespace sealing = sarn::core::sealing;
namespace state = sarn::core::state;

// A private folder for keys, certificates and every log of the run.
class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sarn-seal-bench.XXXXXX").string();
    folder_ = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    for (const char* name : {"SARN_TEMP_DIR", "SARN_SYSTEM_DIR", "SARN_TEST_DIR"}) setenv(name, folder_.c_str(), 1);
  }
  ~BenchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  const std::string& Path() const { return folder_; }

 private:
  std::string folder_;
};

void SealUidaiBlocks(benchmark::State& run, int logMask) {
  BenchFolder folder;
  const auto uidai = sarn::testkit::MakeRsaKeyPair("uidai");
  const auto partner = sarn::testkit::MakeRsaKeyPair("partner");
  auto core = std::make_unique<state::CoreState>();
  auto fields = std::make_unique<state::InstanceFields>();
  core->settings.certificatePath.Assign(uidai.certificate.string());
  core->settings.keyFile.Assign(partner.publicPem.string());
  std::vector<std::uint8_t> tpl(500, 0x5A);
  tpl[0] = 'F';
  tpl[1] = 'M';
  tpl[2] = 'R';
  core->results.templateData.Assign(tpl);
  fields->fingerId = 2;
  fields->pidVersion.Assign("2.0");
  auto environment = state::SealEnvironment::Default();
  environment.errorLogFolder = folder.Path();
  Logger::SetMask(logMask);
  for (auto _ : run) {
    if (sealing::SealUidaiBlock(*core, *fields, environment) != 0) {
      run.SkipWithError("sealing failed");
      break;
    }
  }
  run.SetItemsProcessed(run.iterations());
  Logger::SetMask(0);
}

void UidaiBlockSealed(benchmark::State& run) { SealUidaiBlocks(run, 0); }
BENCHMARK(UidaiBlockSealed)->Unit(benchmark::kMicrosecond);

void UidaiBlockSealedWithDebugLog(benchmark::State& run) { SealUidaiBlocks(run, 15); }
BENCHMARK(UidaiBlockSealedWithDebugLog)->Unit(benchmark::kMicrosecond);

}  // namespace
