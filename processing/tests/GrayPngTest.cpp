#include "processing/GrayPng.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

std::vector<std::uint8_t> Gradient(int width, int height) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 31 + i / 7);
  return pixels;
}

std::string TestPath(const char* name) { return std::string(std::getenv("SARN_TEST_DIR")) + "/" + name; }

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A PNG of another kind, written with libpng's simplified interface.
std::vector<std::uint8_t> ForeignPng(int format, int width, int height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = static_cast<png_uint_32>(format);
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image), 100);
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::vector<std::uint8_t> out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
  out.resize(size);
  return out;
}

TEST(GrayPng, FileWrittenBySavePngFileReadsBack) {
  const auto pixels = Gradient(400, 500);
  const std::string path = TestPath("image.png");
  ASSERT_EQ(SavePngFile(path.c_str(), 400, 500, pixels.data()), 0);
  int width = 0, height = 0;
  std::uint8_t* back = nullptr;
  ASSERT_EQ(ReadGrayPngFile(path.c_str(), &width, &height, &back), 0);
  EXPECT_EQ(width, 400);
  EXPECT_EQ(height, 500);
  EXPECT_EQ(std::vector<std::uint8_t>(back, back + 200000), pixels);
  std::free(back);
  const auto file = ReadFile(path);
  ASSERT_GE(file.size(), 12u);
  EXPECT_EQ(std::string(file.end() - 8, file.end() - 4), "IEND");
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(GrayPng, MemoryWriterMatchesTheFileWriter) {
  const auto pixels = Gradient(37, 20);
  const std::string path = TestPath("same.png");
  ASSERT_EQ(SavePngFile(path.c_str(), 37, 20, pixels.data()), 0);
  std::uint8_t* bytes = nullptr;
  int length = 0;
  ASSERT_EQ(WriteGrayPngMemory(&bytes, &length, 37, 20, pixels.data(), 8), 0);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + length), ReadFile(path));
  std::free(bytes);
}

TEST(GrayPng, SavePngFileCodes) {
  const auto pixels = Gradient(4, 4);
  EXPECT_EQ(SavePngFile(nullptr, 4, 4, pixels.data()), 0);
  EXPECT_EQ(SavePngFile(TestPath("missing/x.png").c_str(), 4, 4, pixels.data()), -107);
  EXPECT_FALSE(std::filesystem::exists(TestPath("missing")));
  for (int code = -1; code >= -9; --code) {
    EXPECT_EQ(MapPngWriterCode(code), -105 + code);
  }
  EXPECT_EQ(MapPngWriterCode(0), 0);
  // A bad bit depth makes libpng fail: the file is removed again.
  EXPECT_EQ(WriteGrayPngFile(TestPath("bad.png").c_str(), 4, 4, pixels.data(), 3), -5);
  EXPECT_FALSE(std::filesystem::exists(TestPath("bad.png")));
}

TEST(GrayPng, ReadersRefuseOtherKindsAndDamagedData) {
  const auto pixels = Gradient(16, 16);
  std::uint8_t* bytes = nullptr;
  int length = 0;
  ASSERT_EQ(WriteGrayPngMemory(&bytes, &length, 16, 16, pixels.data(), 8), 0);
  std::vector<std::uint8_t> good(bytes, bytes + length);
  std::free(bytes);
  int width = 0, height = 0;
  std::uint8_t* out = nullptr;
  for (int cut : {8, 20, 33, length / 2, length - 13}) {
    EXPECT_EQ(ReadGrayPngMemory(good.data(), cut, &width, &height, &out), -5) << cut;
  }
  EXPECT_EQ(ReadGrayPngMemory(good.data(), 3, &width, &height, &out), -1);
  auto huge = good;
  huge[16] = 0x00; huge[17] = 0x01; huge[18] = 0x86; huge[19] = 0xA0;  // width 100,000
  huge[20] = 0x00; huge[21] = 0x01; huge[22] = 0x86; huge[23] = 0xA0;  // height 100,000
  EXPECT_EQ(ReadGrayPngMemory(huge.data(), static_cast<int>(huge.size()), &width, &height, &out), -5);
  auto sixteen = ForeignPng(PNG_FORMAT_LINEAR_Y, 4, 4);
  EXPECT_EQ(ReadGrayPngMemory(sixteen.data(), static_cast<int>(sixteen.size()), &width, &height, &out), -6);
  auto rgb = ForeignPng(PNG_FORMAT_RGB, 4, 4);
  EXPECT_EQ(ReadGrayPngMemory(rgb.data(), static_cast<int>(rgb.size()), &width, &height, &out), -7);
  EXPECT_EQ(ReadGrayPngFile(TestPath("none.png").c_str(), &width, &height, &out), -2);
  std::ofstream(TestPath("text.png")) << "not an image";
  EXPECT_EQ(ReadGrayPngFile(TestPath("text.png").c_str(), &width, &height, &out), -1);
  EXPECT_EQ(IsPngMemory(good.data()), 1);
  EXPECT_EQ(IsPngMemory(nullptr), 0);
}

}  // namespace
