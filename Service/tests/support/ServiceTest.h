// A fixture around one SarnSvc: started per test, and required to end with 0 after SIGTERM (a sanitizer's report
// in the service fails the test that way).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "CallLog.h"
#include "platform/testing/PollUntil.h"
#include "RawClient.h"
#include "ServiceProcess.h"
#include "protocol/PipeCodec.h"
#include "protocol/PipeWords.h"
#include "protocol/ServiceResultCode.h"

namespace sarn::service::testing {

// The script of a present scanner that answers at once with a full image and template.
inline const std::string kReadyScanner =
    "present=1\nkind=0\nserial=SN-77\nmake=Scripted\nmodel=Script1\nvendor=7717\ndevice=2140\nsensor=SENSOR-A\n"
    "width=400\nheight=500\ntemplate_size=1024\ncapture_status=1\n";

class ServiceTest : public ::testing::Test {
 protected:
  // Starts a service with `setup`; with `waitReady` also waits until its scanner is active.
  void StartService(ServiceSetup setup, bool waitReady = true) {
    service_ = std::make_unique<ServiceProcess>(std::move(setup));
    ASSERT_TRUE(service_->Start()) << "the service did not report READY=1";
    if (waitReady) {
      ASSERT_TRUE(service_->WaitForState(0)) << service_->LogText();
    }
  }
  void StartReady(const std::string& extraScript = "") {
    ServiceSetup setup;
    setup.script = kReadyScanner + extraScript;
    StartService(setup);
  }

  void TearDown() override {
    if (service_ && service_->Running()) {
      EXPECT_EQ(service_->Stop(), 0) << "the service did not end cleanly";
    }
  }

  CallLog Calls() const { return CallLog::Read(service_->CallLogPath()); }
  std::filesystem::path Socket() const { return service_->Socket(); }

  std::unique_ptr<ServiceProcess> service_;
};

// Polls `condition` until it holds or 10 s have passed.
template <typename Condition>
bool WaitUntil(Condition condition) {
  return platform::testing::PollUntil(condition, std::chrono::seconds(10), std::chrono::milliseconds(10));
}

inline std::unique_ptr<protocol::ImageReply> DecodeImage(const std::vector<std::uint8_t>& bytes) {
  auto reply = std::make_unique<protocol::ImageReply>();
  if (!protocol::DecodeImageReply(bytes, *reply)) return nullptr;
  return reply;
}

}  // namespace sarn::service::testing
