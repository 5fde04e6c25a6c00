#include "finger_source.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fpgen/fpgen.h"

namespace sarn::cg4sim {
namespace {

std::filesystem::path Scratch(const std::string& name) {
  const char* folder = std::getenv("SARN_TEST_DIR");
  return std::filesystem::path(folder != nullptr ? folder : ".") / name;
}

void WritePgm(const std::filesystem::path& file, int width, int height, int maxValue) {
  std::ofstream(file, std::ios::binary) << "P5\n" << width << " " << height << "\n" << maxValue << "\n"
                                        << std::string(static_cast<std::size_t>(width * height), '\x40');
}

TEST(FingerSource, ServesTheFileOfTheFrameSize) {
  const auto file = Scratch("finger.pgm");
  WritePgm(file, 320, 480, 255);
  FingerRequest request;
  request.file = file.string();
  std::string error;
  const auto finger = ProduceFinger(request, error);
  ASSERT_TRUE(finger.has_value()) << error;
  EXPECT_EQ(finger->pixels, std::vector<std::uint8_t>(320 * 480, 0x40));
}

struct BadFile {
  const char* name;
  int width, height, maxValue;
  const char* reason;
};

class RefusedFile : public testing::TestWithParam<BadFile> {};

TEST_P(RefusedFile, GivesNoFingerAndAReason) {
  const auto file = Scratch(GetParam().name);
  if (GetParam().width > 0) WritePgm(file, GetParam().width, GetParam().height, GetParam().maxValue);
  FingerRequest request;
  request.file = file.string();
  std::string error;
  EXPECT_FALSE(ProduceFinger(request, error).has_value());
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedFile,
                         testing::Values(BadFile{"small.pgm", 4, 3, 255, "320 x 480"},
                                         BadFile{"wide.pgm", 480, 320, 255, "320 x 480"},
                                         BadFile{"deep.pgm", 320, 480, 65535, ""},
                                         BadFile{"missing.pgm", 0, 0, 0, ""}));

TEST(FingerSource, SyntheticFingerIsTheFpgenImpression) {
  const auto finger = SyntheticFinger(7, 2);
  fpgen::ImpressionRequest request;
  request.impression = 2;
  const auto expected = fpgen::Finger::Make(7).Render(request);
  ASSERT_TRUE(expected.ok());
  EXPECT_EQ(finger.width, 320);
  EXPECT_EQ(finger.height, 480);
  EXPECT_EQ(finger.pixels, expected.value().image().pixels);
  EXPECT_NE(finger.pixels, SyntheticFinger(7, 3).pixels);
}

TEST(FingerSource, AFrameHandedInWinsOverFiles) {
  auto frame = std::make_shared<fpgen::GreyImage>(fpgen::MakeGreyImage(2, 2, 9));
  FingerRequest request;
  request.frame = frame;
  request.file = "/no/such/file.pgm";
  std::string error;
  const auto finger = ProduceFinger(request, error);
  ASSERT_TRUE(finger.has_value());
  EXPECT_EQ(finger->pixels, frame->pixels);
}

TEST(FingerSource, UpsideDownMirrorsRowsOnly) {
  fpgen::GreyImage image;
  image.width = 2;
  image.height = 3;
  image.pixels = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(UpsideDown(image).pixels, (std::vector<std::uint8_t>{5, 6, 3, 4, 1, 2}));
  EXPECT_EQ(UpsideDown(UpsideDown(image)).pixels, image.pixels);
}

}  // namespace
}  // namespace sarn::cg4sim
