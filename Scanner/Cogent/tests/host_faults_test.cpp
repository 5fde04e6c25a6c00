// The built plug-in with the simulated device's faults and presence set through its variables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "HostBinding.h"

namespace sarn::csd200 {
namespace {

TEST(PluginHostWithFaults, InitialisationFailsAsTheVariablesSay) {
  testing_support::BoundPlugin plugin;
  std::string error;
  testing_support::LoadPlugin(plugin, error);
  ASSERT_TRUE(plugin.module.IsOpen()) << error;
  ScannerHandle handle = plugin.createScannerInstance();
  EXPECT_EQ(plugin.isScannerConnected(handle), 0);
  EXPECT_EQ(plugin.initializeScanner(handle), -201);  // CG4SIM_FAIL=2:-9:once
  EXPECT_EQ(plugin.finalizeScanner(handle), 0);
  EXPECT_EQ(plugin.initializeScanner(handle), 0);
  plugin.releaseScannerInstance(handle);
}

TEST(PluginHostWithFaults, TheControlFileUnplugsAndPlugsTheScanner) {
  const auto control = std::filesystem::path(std::getenv("SARN_TEST_DIR")) / "cg4sim-control";
  std::ofstream(control) << "absent\n";
  setenv("CG4SIM_CONTROL_FILE", control.c_str(), 1);  // read when the device library loads
  testing_support::BoundPlugin plugin;
  std::string error;
  testing_support::LoadPlugin(plugin, error);
  ASSERT_TRUE(plugin.module.IsOpen()) << error;
  ScannerHandle handle = plugin.createScannerInstance();
  EXPECT_EQ(plugin.isScannerConnected(handle), -1);
  std::ofstream(control) << "fails\n";
  EXPECT_EQ(plugin.isScannerConnected(handle), -200);
  std::ofstream(control) << "present\n";
  EXPECT_EQ(plugin.isScannerConnected(handle), 0);
  plugin.releaseScannerInstance(handle);
}

}  // namespace
}  // namespace sarn::csd200
