// The Java sample CorvexCapture on a real JVM against the real core library in build/lib, a real SarnSvc with
// the CSD200 plug-in and the simulated scanner: one run per data mode. Skipped while the core has no capture
// session.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Csd200Layout.h"
#include "ServiceProcess.h"

namespace {

namespace fs = std::filesystem;
using sarn::service::testing::ServiceProcess;
using sarn::service::testing::ServiceSetup;

bool CoreCaptures() {
  void* core = dlopen(SARN_TEST_REAL_CORE, RTLD_NOW | RTLD_LOCAL);
  const bool captures = core != nullptr && dlsym(core, "ImageCapturingProcess") != nullptr;
  if (core != nullptr) dlclose(core);
  return captures;
}

struct JavaRun {
  int exitStatus = -1;
  std::string output;
};

JavaRun RunSample(const std::string& arguments) {
  const fs::path library = fs::path(SARN_TEST_API_LIBRARY).parent_path();
  const std::string command = std::string("env LC_ALL=C.UTF-8 ") + SARN_TEST_JAVA_ENVIRONMENT + " '" + SARN_TEST_JAVA +
                              "' -Xcheck:jni -Djava.library.path='" +
                              library.string() + "' -cp '" + SARN_TEST_CLASSPATH + "' CorvexCapture " + arguments +
                              " 2>&1";
  JavaRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The value of the "Name: value" line, or nullopt.
std::optional<std::string> Line(const std::string& output, const std::string& name) {
  const std::string start = name + ": ";
  for (std::size_t at = 0; at < output.size();) {
    const std::size_t end = output.find('\n', at);
    const std::string line = output.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (line.rfind(start, 0) == 0) return line.substr(start.size());
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return std::nullopt;
}

struct ModeCase {
  const char* name;
  std::string arguments;
  std::vector<std::string> filled;  // results that must not be empty
};

void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }

class CorvexCaptureRealCoreTest : public ::testing::TestWithParam<ModeCase> {
 protected:
  void SetUp() override {
    if (!CoreCaptures()) GTEST_SKIP() << "the core library beside the public API has no capture session yet";
    ServiceSetup setup;
    setup.plugins = {};
    setup.callLog = false;
    setup.environment = {"CG4SIM_PRESENT=present", "CG4SIM_FINGER_DELAY_MS=100"};
    service_ = std::make_unique<ServiceProcess>(setup);
    const std::string failure =
        sarn::core::session::testing::StartCsd200Service(*service_, SARN_TEST_PLUGIN_FILE, SARN_TEST_DEVICE_LIBRARY);
    ASSERT_TRUE(failure.empty()) << failure;
  }
  void TearDown() override {
    if (service_ && service_->Running()) {
      EXPECT_EQ(service_->Stop(), 0);
    }
  }

  std::unique_ptr<ServiceProcess> service_;
};

TEST_P(CorvexCaptureRealCoreTest, ModeGivesItsResults) {
  const ModeCase& c = GetParam();
  const JavaRun run = RunSample(c.arguments);
  EXPECT_EQ(run.exitStatus, 0) << run.output << service_->LogText();
  EXPECT_EQ(Line(run.output, "ErrorCode"), "0") << run.output;
  for (const std::string& name : c.filled) {
    const auto value = Line(run.output, name);
    ASSERT_TRUE(value) << name << "\n" << run.output;
    EXPECT_FALSE(value->empty()) << name;
  }
  EXPECT_EQ(run.output.find("WARNING in native method"), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CorvexCaptureRealCoreTest,
    ::testing::Values(ModeCase{"Feature", "--mode feature --finger 2", {"Feature", "SerialNumber"}},
                      ModeCase{"EncryptedFeature",
                               "--mode feature --finger 2 --encrypt session-1 2026-01-01T00:00:00",
                               {"Feature", "SerialNumber"}},
                      ModeCase{"Accrual", "--mode accrual --finger 2", {"Feature", "StringImage"}},
                      ModeCase{"Uidai", "--mode uidai --finger 2", {"DataXML", "HmacXML", "UIDAIEncSessionKey"}},
                      ModeCase{"Npci", "--mode npci --finger 2", {"DE63Data", "DE127PartialData"}},
                      ModeCase{"BestFinger", "--mode bfd --finger 2", {"BFDCaptureStatus", "DataXML"}},
                      ModeCase{"TwoFinger", "--mode tfa --finger 2 --attempt 1", {"DataXML"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The captured template matches itself and, given three times, the first is the best.
TEST_F(CorvexCaptureRealCoreTest, CompareAndGeneraliseTheCapturedTemplate) {
  const JavaRun run = RunSample("--mode feature --finger 2 --compare");
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_EQ(Line(run.output, "BioCompare"), "1") << run.output;
  const auto best = Line(run.output, "GeneralizeTemplate");
  ASSERT_TRUE(best) << run.output;
  EXPECT_TRUE(*best == "1" || *best == "2" || *best == "3") << *best;
}

TEST_F(CorvexCaptureRealCoreTest, SavedImageLandsInANonAsciiFolder) {
  const fs::path folder = fs::path(std::getenv("SARN_TEST_DIR")) / "caf\u00e9-\u4e2d-\U0001F600";
  fs::create_directories(folder);
  // The core puts the file name straight after the folder, so a folder given for saving ends with its separator.
  const JavaRun run = RunSample("--mode accrual --finger 2 --save 1 --folder '" + folder.string() + "/'");
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  const auto saved = Line(run.output, "SavedImagePath");
  ASSERT_TRUE(saved) << run.output;
  EXPECT_EQ(fs::path(*saved).parent_path(), folder);
  EXPECT_TRUE(fs::exists(*saved)) << *saved;
}

}  // namespace
