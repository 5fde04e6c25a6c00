#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "image/Bmp.h"
#include "image/GrayImage.h"
#include "image/ImageOperations.h"
#include "image/TemplateBuffer.h"

namespace sarn::core::image {
namespace {

std::vector<std::uint8_t> Ramp(int width, int height) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return pixels;
}

std::uint32_t Le(const std::vector<std::uint8_t>& bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

TEST(GrayImage, ResizeKeepsTheAllocationForTheSameCountAndEmptiesOnZero) {
  GrayImage image;
  image.Resize(20, 10);
  const auto* before = image.Pixels().data();
  image.Resize(10, 20);
  EXPECT_EQ(image.Pixels().data(), before);
  EXPECT_EQ(image.Width(), 10);
  image.Resize(0, 5);
  EXPECT_TRUE(image.IsEmpty());
  EXPECT_EQ(image.Width(), 0);
  EXPECT_EQ(image.Height(), 0);
}

TEST(GrayImage, AssignCopiesRowsByStrideAndRefusesAShortSource) {
  const std::vector<std::uint8_t> source{1, 2, 9, 3, 4, 9};
  GrayImage image;
  EXPECT_EQ(image.Assign(2, 2, 3, source), 2);
  EXPECT_EQ(std::vector<std::uint8_t>(image.Pixels().begin(), image.Pixels().end()),
            (std::vector<std::uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(image.Assign(3, 3, 3, source), 0);
  EXPECT_TRUE(image.IsEmpty());
}

TEST(TemplateBuffer, SetOutsideItsRangeKeepsNothing) {
  const std::vector<std::uint8_t> bytes(10000, 0x55);
  TemplateBuffer buffer;
  for (const int length : {-1, 10000}) {
    buffer.Set(bytes.data(), 5);
    buffer.Set(bytes.data(), length);
    EXPECT_EQ(buffer.Length(), 0) << length;
  }
  buffer.Set(bytes.data(), 9999);
  EXPECT_EQ(buffer.Length(), 9999);
  buffer.Set(nullptr, 3);
  EXPECT_EQ(buffer.Length(), 0);
}

TEST(Bmp, InMemoryLayoutFieldByField) {
  const int width = 301, height = 3;
  const auto pixels = Ramp(width, height);
  const auto bmp = MakeBmpImage(pixels, width, height, 8);
  ASSERT_EQ(bmp.size(), 1078u + 304u * 3u);
  EXPECT_EQ(Le(bmp, 2, 4), bmp.size());
  EXPECT_EQ(Le(bmp, 10, 4), 1078u);
  EXPECT_EQ(Le(bmp, 18, 4), 301u);
  EXPECT_EQ(Le(bmp, 22, 4), 3u);
  EXPECT_EQ(Le(bmp, 34, 4), 304u * 3u);
  EXPECT_EQ(Le(bmp, 46, 4), 256u);
  EXPECT_EQ(Le(bmp, 54 + 4 * 128, 4), 0x80808080u);
  // The last row comes first, then three zero bytes.
  EXPECT_TRUE(std::equal(pixels.begin() + 2 * width, pixels.end(), bmp.begin() + 1078));
  EXPECT_EQ(Le(bmp, 1078 + 301, 3), 0u);
}

TEST(Bmp, RefusesOtherDepthsAndShortPixels) {
  const auto pixels = Ramp(8, 8);
  EXPECT_TRUE(MakeBmpImage(pixels, 8, 8, 24).empty());
  EXPECT_TRUE(MakeBmpImage(pixels, 8, 9, 8).empty());
  EXPECT_TRUE(MakeBmpImage(pixels, 0, 8, 8).empty());
}

TEST(Bmp, FileLayoutDiffersOnlyInSizesAndPalette) {
  const auto pixels = Ramp(301, 3);
  const auto memory = MakeBmpImage(pixels, 301, 3, 8);
  const auto file = BmpFileBytes(pixels, 301, 3);
  ASSERT_EQ(file.size(), memory.size());
  EXPECT_EQ(Le(file, 34, 4), 0u);
  EXPECT_EQ(Le(file, 46, 4), 0u);
  EXPECT_EQ(Le(file, 54 + 4 * 128, 4), 0x00808080u);
  EXPECT_TRUE(std::equal(file.begin() + 1078, file.end(), memory.begin() + 1078));
}

TEST(Bmp, GreenToWhiteRamp) {
  const auto palette = RampPalette({0, 230, 0}, {255, 255, 255});
  struct Case {
    int index;
    PaletteEntry entry;
  };
  for (const Case& c : {Case{0, {0, 230, 0, 0}}, Case{128, {128, 242, 128, 0}}, Case{255, {255, 255, 255, 0}}}) {
    EXPECT_EQ(palette[c.index].blue, c.entry.blue) << c.index;
    EXPECT_EQ(palette[c.index].green, c.entry.green) << c.index;
    EXPECT_EQ(palette[c.index].red, c.entry.red) << c.index;
    EXPECT_EQ(palette[c.index].reserved, 0);
  }
  const auto bitmap = CreateBitmap(Ramp(5, 2), 5, 2, {0, 230, 0}, {255, 255, 255});
  EXPECT_EQ(bitmap.size(), 40u + 1024u + 8u * 2u);
}

TEST(SavedFiles, NeverWriteOverAnExistingNameOrThroughALink) {
  const auto folder = std::filesystem::path(std::getenv("SARN_TEST_DIR"));
  GrayImage image;
  const auto pixels = Ramp(16, 16);
  image.Assign(16, 16, 16, pixels);
  const auto file = folder / "a.bmp";
  ASSERT_TRUE(SaveBmpFile(file, image));
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_FALSE(SaveBmpFile(file, image));
  std::filesystem::create_symlink(folder / "elsewhere", folder / "link.png");
  EXPECT_FALSE(SavePngFile(folder / "link.png", image));
  EXPECT_FALSE(std::filesystem::exists(folder / "elsewhere"));
  EXPECT_TRUE(SavePngFile(folder / "b.png", image));
  GrayImage empty;
  EXPECT_FALSE(SaveBmpFile(folder / "c.bmp", empty));
  EXPECT_FALSE(std::filesystem::exists(folder / "c.bmp"));
}

}  // namespace
}  // namespace sarn::core::image
