// The built plug-in as the capture service uses it: loaded from its folder, bound by name, driving the
// simulated device set up through its variables.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "HostBinding.h"
#include "TemplateChecks.h"
#include "fpgen/fpgen.h"

namespace sarn::csd200 {
namespace {

using testing_support::BoundPlugin;

std::filesystem::path LoadedDeviceLibrary() {
  void* handle = dlopen("libCG4EssentialsApi.so", RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return {};
  link_map* map = nullptr;
  std::filesystem::path path;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr) path = map->l_name;
  dlclose(handle);
  return std::filesystem::weakly_canonical(path);
}

class PluginHost : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    testing_support::LoadPlugin(plugin_, error);
    ASSERT_TRUE(plugin_.module.IsOpen()) << error;
    ASSERT_EQ(plugin_.bound, 29);
    handle_ = plugin_.createScannerInstance();
    ASSERT_NE(handle_, nullptr);
  }
  void TearDown() override {
    if (handle_ != nullptr) {
      plugin_.finalizeScanner(handle_);
      plugin_.releaseScannerInstance(handle_);
    }
  }
  BoundPlugin plugin_;
  ScannerHandle handle_ = nullptr;
};

TEST_F(PluginHost, FindsTheDeviceLibraryTwoLevelsUp) {
  const auto expected = std::filesystem::weakly_canonical(testing_support::PluginFile().parent_path() / ".." /
                                                          ".." / "lib" / "libCG4EssentialsApi.so");
  EXPECT_EQ(LoadedDeviceLibrary(), expected);
}

TEST(PluginHostWithoutDeviceLibrary, DoesNotLoadThePlugin) {
  const std::filesystem::path folder = std::filesystem::path(std::getenv("SARN_TEST_DIR")) / "bin" / "QVScnr";
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(testing_support::PluginFile(), folder / "libQVFPScnrCSD200.so");
  std::string error;
  const auto module = platform::module::Module::Open(folder / "libQVFPScnrCSD200.so", error);
  EXPECT_FALSE(module.IsOpen());
  EXPECT_NE(error.find("libCG4EssentialsApi.so"), std::string::npos) << error;
}

TEST_F(PluginHost, CapturesTheSimulatedFingerAsTheServiceDoes) {
  plugin_.setLogger(handle_, 1);
  ASSERT_EQ(plugin_.isScannerConnected(handle_), 0);
  EXPECT_EQ(plugin_.setScannerCalibrationCount(handle_, 5), 5);
  ASSERT_EQ(plugin_.initializeScanner(handle_), 0);
  EXPECT_EQ(plugin_.getConnectedScanner(handle_), 0);
  const ScannerDeviceInfo info = plugin_.getDeviceInformation(handle_);
  EXPECT_STREQ(info.model, "CSD200");
  EXPECT_EQ(info.vendorId, 7717);
  EXPECT_EQ(info.deviceId, 2140);

  const int result = plugin_.startImageCaptureProcess(handle_);
  ASSERT_EQ(plugin_.getScannerImageWidth(handle_), 320);
  ASSERT_EQ(plugin_.getScannerImageHeight(handle_), 480);
  EXPECT_EQ(plugin_.getScannerImageHorizontalResolution(handle_), 500.0f);
  EXPECT_EQ(plugin_.getScannerImageVerticalResolution(handle_), 500.0f);
  std::vector<std::uint8_t> image(200000);
  ASSERT_EQ(plugin_.getScannerImageData(handle_, image.data()), image.data());
  image.resize(320 * 480);
  const auto expected = fpgen::Finger::Make(1).Render(fpgen::ImpressionRequest{});  // seed 1, impression 0
  ASSERT_TRUE(expected.ok());
  EXPECT_EQ(image, expected.value().image().pixels);
  EXPECT_EQ(plugin_.getCaptureStatus(handle_), 1);
  ASSERT_EQ(result, 0);

  const int size = plugin_.getScannerISOTemplateSize(handle_);
  ASSERT_GT(size, 0);
  ASSERT_LE(size, 1024);
  std::vector<std::uint8_t> iso(1024);
  plugin_.getScannerISOTemplate(handle_, iso.data());
  EXPECT_EQ(std::memcmp(iso.data(), "FMR\0", 4), 0);
  iso.resize(static_cast<std::size_t>(size));
  testing_support::ExpectLibraryTemplate(iso, image, 320, 480);
}

TEST_F(PluginHost, StopsAPreviewAndFinalises) {
  ASSERT_EQ(plugin_.initializeScanner(handle_), 0);
  ASSERT_EQ(plugin_.startImageCaptureProcessPreview(handle_), 0);
  EXPECT_EQ(plugin_.stopScannerProcess(handle_), 0);
  EXPECT_EQ(plugin_.finalizeScanner(handle_), 0);
  EXPECT_EQ(plugin_.getScannerInitializeStatus(handle_), 0);
}

}  // namespace
}  // namespace sarn::csd200
