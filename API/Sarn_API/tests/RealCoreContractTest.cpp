// The public API library on the real core library beside it: every entry it binds is exported, and without a
// capture service the scanner check and a capture report the service's codes. Skipped while the core has no
// capture session.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "CoreTable.h"

namespace {

namespace fs = std::filesystem;

class RealCoreContractTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core_ = dlopen(SARN_TEST_REAL_CORE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(core_, nullptr) << dlerror();
    if (dlsym(core_, "ImageCapturingProcess") == nullptr) {
      GTEST_SKIP() << "the core library beside the public API has no capture session yet";
    }
  }
  void TearDown() override {
    if (core_ != nullptr) dlclose(core_);
  }
  void* core_ = nullptr;
};

TEST_F(RealCoreContractTest, EveryBoundEntryIsExported) {
#define SARN_API_EXPECT_EXPORT(name) EXPECT_NE(dlsym(core_, #name), nullptr) << #name;
  SARN_API_CORE_EXPORTS(SARN_API_EXPECT_EXPORT)
#undef SARN_API_EXPECT_EXPORT
}

TEST_F(RealCoreContractTest, WithoutServiceTheApiReportsTheServiceCodes) {
  const fs::path socket = fs::path(std::getenv("SARN_TEST_DIR") ? std::getenv("SARN_TEST_DIR") : "/tmp") / "absent";
  setenv("FPSCANNER_SOCKET", socket.c_str(), 1);
  void* api = dlopen(SARN_TEST_API_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(api, nullptr) << dlerror();
  auto isScannerConnected = reinterpret_cast<int (*)()>(dlsym(api, "IsScannerConnected"));
  auto guiRequired = reinterpret_cast<void (*)(int)>(dlsym(api, "IsGUIRequired"));
  auto getFeature = reinterpret_cast<void (*)(const char*, int)>(dlsym(api, "GetFeature"));
  auto errorCode = reinterpret_cast<int (*)()>(dlsym(api, "ErrorCode"));
  ASSERT_TRUE(isScannerConnected && guiRequired && getFeature && errorCode);
  EXPECT_EQ(isScannerConnected(), -856);
  guiRequired(0);
  getFeature("contract", 2);
  EXPECT_EQ(errorCode(), -855);
}

}  // namespace
