#include "ImageFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "processing/GrayPng.h"

namespace sarn::tool {
namespace {

std::string Pgm(const std::string& header, std::size_t pixelCount) { return header + std::string(pixelCount, 'x'); }

std::string Png(int width, int height) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height));
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 7);
  std::uint8_t* bytes = nullptr;
  int length = 0;
  EXPECT_EQ(WriteGrayPngMemory(&bytes, &length, width, height, pixels.data(), 8), 0);
  std::string out(reinterpret_cast<char*>(bytes), static_cast<std::size_t>(length));
  std::free(bytes);
  return out;
}

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::optional<RawSize> rawSize;
  bool accepted;
  int width;
  int height;
};

TEST(ImageFiles, DecodesByContentAndRefusesMalformedInput) {
  const DecodeCase cases[] = {
      {"pgm", Pgm("P5\n3 2\n255\n", 6), std::nullopt, true, 3, 2},
      {"pgm with comment", Pgm("P5 # made by hand\n3 2 255\n", 6), std::nullopt, true, 3, 2},
      {"pgm maxval 65535", Pgm("P5\n3 2\n65535\n", 12), std::nullopt, false, 0, 0},
      {"pgm short data", Pgm("P5\n3 2\n255\n", 5), std::nullopt, false, 0, 0},
      {"pgm long data", Pgm("P5\n3 2\n255\n", 7), std::nullopt, false, 0, 0},
      {"pgm zero width", Pgm("P5\n0 2\n255\n", 0), std::nullopt, false, 0, 0},
      {"pgm huge side", Pgm("P5\n99999999999 2\n255\n", 0), std::nullopt, false, 0, 0},
      {"png", Png(5, 4), std::nullopt, true, 5, 4},
      {"png truncated", Png(5, 4).substr(0, 40), std::nullopt, false, 0, 0},
      {"raw", std::string(12, 'r'), RawSize{4, 3}, true, 4, 3},
      {"raw not w x h", std::string(11, 'r'), RawSize{4, 3}, false, 0, 0},
      {"unknown without size", std::string(12, 'r'), std::nullopt, false, 0, 0},
  };
  for (const DecodeCase& c : cases) {
    GreyImage image;
    std::string error;
    EXPECT_EQ(DecodeImage(c.bytes, c.rawSize, image, error), c.accepted) << c.name << ": " << error;
    if (c.accepted) {
      EXPECT_EQ(image.width, c.width) << c.name;
      EXPECT_EQ(image.height, c.height) << c.name;
      EXPECT_EQ(image.pixels.size(), static_cast<std::size_t>(c.width * c.height)) << c.name;
    }
  }
}

TEST(ImageFiles, PgmWrittenReadsBack) {
  GreyImage image{{1, 2, 3, 4, 5, 6}, 3, 2};
  auto bytes = EncodePgm(image);
  GreyImage back;
  std::string error;
  ASSERT_TRUE(DecodeImage(std::string(bytes.begin(), bytes.end()), std::nullopt, back, error)) << error;
  EXPECT_EQ(back.pixels, image.pixels);
}

TEST(ImageFiles, SizeOptionIsTakenOut) {
  Arguments arguments{"in.raw", "--size", "400", "500", "out.iso"};
  std::optional<RawSize> size;
  std::string error;
  ASSERT_TRUE(TakeRawSize(arguments, size, error));
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 400);
  EXPECT_EQ(size->height, 500);
  EXPECT_EQ(arguments, (Arguments{"in.raw", "out.iso"}));
  Arguments bad{"--size", "400"};
  EXPECT_FALSE(TakeRawSize(bad, size, error));
}

}  // namespace
}  // namespace sarn::tool
