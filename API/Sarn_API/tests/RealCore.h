// Tests of the public API on the real core library beside it, against a real SarnSvc: they skip while the core
// runs no capture session, and stop the service they started.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>

#include "ServiceProcess.h"

namespace sarn::api::testing {

inline bool RealCoreCaptures() {
  void* core = dlopen(SARN_TEST_REAL_CORE, RTLD_NOW | RTLD_LOCAL);
  const bool captures = core != nullptr && dlsym(core, "ImageCapturingProcess") != nullptr;
  if (core != nullptr) dlclose(core);
  return captures;
}

class RealCoreServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!RealCoreCaptures()) GTEST_SKIP() << "the core library beside the public API has no capture session yet";
  }
  void TearDown() override {
    if (service_ && service_->Running()) {
      EXPECT_EQ(service_->Stop(), 0) << "the service did not end cleanly";
    }
  }

  std::unique_ptr<service::testing::ServiceProcess> service_;
};

}  // namespace sarn::api::testing
