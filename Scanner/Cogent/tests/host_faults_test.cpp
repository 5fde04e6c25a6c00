// The built plug-in with the simulated device's faults set through its variables.
#include <gtest/gtest.h>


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

}  // namespace
}  // namespace sarn::csd200
