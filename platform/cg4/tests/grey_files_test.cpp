#include "grey_files.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "finger_source.h"

namespace sarn::cg4sim {
namespace {

std::filesystem::path Scratch(const std::string& name) {
  const char* folder = std::getenv("SARN_TEST_DIR");
  return std::filesystem::path(folder != nullptr ? folder : ".") / name;
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string Pgm(int width, int height, int maxValue, std::size_t pixelBytes) {
  return "P5\n# made by a test\n" + std::to_string(width) + " " + std::to_string(height) + "\n" +
         std::to_string(maxValue) + "\n" + std::string(pixelBytes, '\x40');
}

void WritePng(const std::filesystem::path& file, int width, int height, png_uint_32 format) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(width);
  png.height = static_cast<png_uint_32>(height);
  png.format = format;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(png), 0x33);
  ASSERT_TRUE(png_image_write_to_file(&png, file.c_str(), 0, pixels.data(), 0, nullptr));
}

TEST(GreyFiles, ReadsBinaryPgmWithComment) {
  const auto file = Scratch("good.pgm");
  WriteBytes(file, Pgm(4, 3, 255, 12));
  fpgen::GreyImage image;
  std::string error;
  ASSERT_TRUE(ReadGreyImageFile(file, image, error)) << error;
  EXPECT_EQ(image.width, 4);
  EXPECT_EQ(image.height, 3);
  EXPECT_EQ(image.pixels, std::vector<std::uint8_t>(12, 0x40));
}

TEST(GreyFiles, ReadsGreyPng) {
  const auto file = Scratch("good.png");
  WritePng(file, 5, 2, PNG_FORMAT_GRAY);
  fpgen::GreyImage image;
  std::string error;
  ASSERT_TRUE(ReadGreyImageFile(file, image, error)) << error;
  EXPECT_EQ(image.width, 5);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.pixels, std::vector<std::uint8_t>(10, 0x33));
}

struct BadFile {
  const char* name;
  std::string bytes;
};

class RefusedFile : public testing::TestWithParam<BadFile> {};

TEST_P(RefusedFile, IsRefusedWithAReason) {
  const auto file = Scratch(GetParam().name);
  WriteBytes(file, GetParam().bytes);
  fpgen::GreyImage image;
  std::string error;
  EXPECT_FALSE(ReadGreyImageFile(file, image, error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(image.pixels.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedFile,
                         testing::Values(BadFile{"sixteen.pgm", Pgm(4, 3, 65535, 24)},
                                         BadFile{"short.pgm", Pgm(4, 3, 255, 11)},
                                         BadFile{"header.pgm", "P5\n4 x\n255\n"},
                                         BadFile{"ascii.pgm", "P2\n1 1\n255\n7\n"},
                                         BadFile{"text.png", "\x89PNG\r\n\x1a\nnot really"},
                                         BadFile{"other.bin", "GIF89a"}));

TEST(GreyFiles, RefusesColourPngAndMissingFiles) {
  const auto colour = Scratch("colour.png");
  WritePng(colour, 3, 3, PNG_FORMAT_RGB);
  fpgen::GreyImage image;
  std::string error;
  EXPECT_FALSE(ReadGreyImageFile(colour, image, error));
  EXPECT_FALSE(ReadGreyImageFile(Scratch("missing.pgm"), image, error));
}

TEST(FingerSource, FilesMustHaveTheFrameSize) {
  const auto file = Scratch("small.pgm");
  WriteBytes(file, Pgm(4, 3, 255, 12));
  FingerRequest request;
  request.file = file.string();
  std::string error;
  EXPECT_FALSE(ProduceFinger(request, error).has_value());
  EXPECT_NE(error.find("320 x 480"), std::string::npos);
}

TEST(FingerSource, SyntheticFingerIsDeterministicPerImpression) {
  const auto first = SyntheticFinger(7, 2);
  EXPECT_EQ(first.width, 320);
  EXPECT_EQ(first.height, 480);
  EXPECT_EQ(first.pixels, SyntheticFinger(7, 2).pixels);
  EXPECT_NE(first.pixels, SyntheticFinger(7, 3).pixels);
  EXPECT_NE(first.pixels, SyntheticFinger(8, 2).pixels);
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
