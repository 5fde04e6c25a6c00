// The plug-in host against a real SarnSvc: folder outcomes, activation, removal, retries and variants.
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <set>
#include <thread>

#include "ServiceTest.h"

namespace sarn::service::testing {
namespace {

using namespace protocol;
namespace fs = std::filesystem;

class HostTest : public ServiceTest {};

TEST_F(HostTest, FolderOutcomes) {
  ServiceSetup missing;
  missing.pluginFolder = false;
  missing.plugins.clear();
  StartService(missing, false);
  EXPECT_TRUE(service_->WaitForState(kNoPluginFolder));
  EXPECT_EQ(service_->Stop(), 0);

  ServiceSetup empty;
  empty.plugins.clear();
  StartService(empty, false);
  { std::ofstream(service_->PluginFolder() / "readme.txt") << "no plug-in here"; }
  EXPECT_TRUE(service_->WaitForState(kNoPluginFile));
  const auto status = service_->Status();
  EXPECT_EQ(status->scannerKind, -1);
}

TEST_F(HostTest, ActivatesOnPresenceAndWithdrawsOnRemoval) {
  ServiceSetup setup;
  setup.script = "present=0\n";
  StartService(setup, false);
  EXPECT_EQ(service_->Status()->connectionState, kNoScanner);
  service_->SetScript(kReadyScanner);
  ASSERT_TRUE(service_->WaitForState(0));
  EXPECT_EQ(service_->Status()->scannerKind, 0);

  service_->SetScript("present=0\n");
  ASSERT_TRUE(service_->WaitForState(kNoScanner));
  const auto removed = service_->Status();
  EXPECT_EQ(removed->scannerKind, -1);
  EXPECT_EQ(removed->serialNumber[0], 0);
  EXPECT_STREQ(removed->make, "Scripted");  // kept, as the ids and sensor name
  const auto capture = DecodeImage(*Ask(Socket(), "SCNCAPIMG"));
  EXPECT_EQ(capture->status, kCaptureFailed);

  service_->SetScript(kReadyScanner);
  ASSERT_TRUE(service_->WaitForState(0));
  const auto calls = Calls();
  EXPECT_EQ(calls.Count("FinalizeScanner"), 1);
  EXPECT_EQ(calls.Count("ReleaseScannerInstance"), 1);
  const auto initialised = calls.Instances("InitializeScanner");
  ASSERT_EQ(initialised.size(), 2u);
  EXPECT_NE(initialised[0], initialised[1]);  // a new instance after the replug
}

TEST_F(HostTest, FailedInitialisationIsFinalisedReleasedAndRetried) {
  ServiceSetup setup;
  setup.script = kReadyScanner + "init=-201\n";
  StartService(setup, false);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (Calls().Count("InitializeScanner") < 2 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  service_->SetScript(kReadyScanner);
  ASSERT_TRUE(service_->WaitForState(0));
  const auto calls = Calls();
  EXPECT_GE(calls.Count("InitializeScanner"), 3);
  EXPECT_GE(calls.Count("FinalizeScanner"), 2);
  EXPECT_GE(calls.Count("ReleaseScannerInstance"), 2);
  EXPECT_EQ(service_->Status()->connectionState, 0);
}

TEST_F(HostTest, OnlyOneOfTwoPluginsBecomesActive) {
  ServiceSetup setup;
  setup.script = kReadyScanner;
  service_ = std::make_unique<ServiceProcess>(setup);  // not started: its folder is changed first
  fs::copy_file(service_->PluginFolder() / "libSarnScriptedPlugin.so",
                service_->PluginFolder() / "libSarnScriptedPluginTwin.so");
  ASSERT_TRUE(service_->Start());
  ASSERT_TRUE(service_->WaitForState(0));
  // The loser keeps polling its own scanner; after three more of its polls it still has not initialised.
  auto losingPolls = [this](std::string& active) {
    const CallLog calls = Calls();
    for (const auto& entry : calls.Entries()) {
      if (entry.call == "InitializeScanner") active = entry.library;
    }
    int polls = 0;
    for (const auto& entry : calls.Entries()) {
      polls += entry.call == "IsScannerConnected" && entry.phase == "enter" && entry.library != active;
    }
    return polls;
  };
  std::string active;
  const int before = losingPolls(active);
  ASSERT_TRUE(WaitUntil([&] { return losingPolls(active) >= before + 3; }));
  EXPECT_EQ(Calls().Count("InitializeScanner"), 1);
}

// A second name for a library already loaded starts no second loader.
TEST_F(HostTest, ALinkToALoadedLibraryStartsNoSecondLoader) {
  ServiceSetup setup;
  setup.script = kReadyScanner;
  service_ = std::make_unique<ServiceProcess>(setup);  // not started: its folder is changed first
  fs::create_symlink(service_->PluginFolder() / "libSarnScriptedPlugin.so",
                     service_->PluginFolder() / "libSarnScriptedPlugin.so.again");
  ASSERT_TRUE(service_->Start());
  ASSERT_TRUE(service_->WaitForState(0));
  ASSERT_TRUE(WaitUntil([this] {
    return service_->LogText().find("the library is already loaded by another file") != std::string::npos;
  }));
  EXPECT_EQ(Calls().Count("CreateScannerInstance"), 1);
}

TEST_F(HostTest, PastThreeHundredFilesTheRestAreIgnored) {
  ServiceSetup setup;
  setup.plugins.clear();
  service_ = std::make_unique<ServiceProcess>(setup);  // not started: its folder is changed first
  for (int i = 0; i < 301; ++i) std::ofstream(service_->PluginFolder() / ("empty" + std::to_string(i) + ".so"));
  ASSERT_TRUE(service_->Start());
  ASSERT_TRUE(WaitUntil([this] {
    return service_->LogText().find("more than 300 plug-in files") != std::string::npos;
  }));
  const std::string log = service_->LogText();
  EXPECT_EQ(log.find("more than 300 plug-in files"), log.rfind("more than 300 plug-in files"));
  EXPECT_EQ(log.find("empty99.so"), std::string::npos);  // the last by name is left out
  EXPECT_EQ(service_->Status()->connectionState, kNoScanner);
}

TEST_F(HostTest, PluginWithoutOptionalExports) {
  ServiceSetup setup;
  setup.plugins = {"SarnScriptedPluginMinimal"};
  setup.script = kReadyScanner;
  StartService(setup);
  const auto status = service_->Status();
  EXPECT_EQ(status->scannerKind, -1);
  EXPECT_EQ(status->serialNumber[0], 0);
  EXPECT_EQ(status->make[0], 0);
  const auto capture = DecodeImage(*Ask(Socket(), "SCNCAPIMG"));
  EXPECT_EQ(capture->status, kCaptureFailed);
}

TEST_F(HostTest, PluginWithoutARequiredExportIsRefused) {
  ServiceSetup setup;
  setup.plugins = {"SarnScriptedPluginBroken"};
  setup.script = kReadyScanner;
  StartService(setup, false);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (service_->LogText().find("the plug-in lacks WriteData") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_NE(service_->LogText().find("the plug-in lacks WriteData"), std::string::npos) << service_->LogText();
  EXPECT_FALSE(Calls().Has("CreateScannerInstance"));
  EXPECT_EQ(service_->Status()->connectionState, kNoScanner);
}

TEST_F(HostTest, RootRefusesPluginsOthersMayWrite) {
  if (geteuid() != 0) GTEST_SKIP() << "the rule applies to a service run as root";
  ServiceSetup setup;
  setup.script = kReadyScanner;
  service_ = std::make_unique<ServiceProcess>(setup);  // not started: its folder is changed first
  chmod((service_->PluginFolder() / "libSarnScriptedPlugin.so").c_str(), 0666);
  ASSERT_TRUE(service_->Start());
  EXPECT_TRUE(service_->WaitForState(kNoPluginFile));
  service_->Stop();
  chmod(service_->PluginFolder().c_str(), 0777);
  ASSERT_TRUE(service_->Start());
  EXPECT_TRUE(service_->WaitForState(kNoPluginFolder));
}

}  // namespace
}  // namespace sarn::service::testing
