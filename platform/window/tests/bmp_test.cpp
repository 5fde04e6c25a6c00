#include <gtest/gtest.h>

#include <ostream>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/testing/ScopedEnvironment.h"
#include "platform/window.h"

namespace window = sarn::platform::window;
using window::Picture;
using window::Rgb;

namespace {

void PutU32(std::vector<std::uint8_t>& d, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) d[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void PutU16(std::vector<std::uint8_t>& d, std::size_t at, std::uint16_t v) {
  d[at] = static_cast<std::uint8_t>(v);
  d[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// A 3 x 2 grey image whose every pixel differs: value = 100 * row + 10 * column.
std::vector<std::uint8_t> SmallGrey() { return {0, 10, 20, 100, 110, 120}; }

std::vector<std::uint8_t> SmallBmp8() {
  const auto pixels = SmallGrey();
  return window::EncodeBmp8({pixels.data(), 3, 2, 3}, window::GreyPalette());
}

TEST(Bmp, EightBitLayoutIsBottomUpWithPaddedRowsAndAFullColourTable) {
  const auto bmp = SmallBmp8();
  const std::vector<std::uint8_t> header{
      'B', 'M', 0x3E, 0x04, 0, 0,  // 14 + 40 + 1024 + 2 rows of 4 bytes = 1086
      0, 0, 0, 0,                  // reserved
      0x36, 0x04, 0, 0,            // pixels at 1078
      40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0,  // header size, width, height (bottom-up)
      1, 0, 8, 0, 0, 0, 0, 0,               // planes, bits, no compression
      8, 0, 0, 0,                           // image bytes
      0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0,   // resolution
      0, 1, 0, 0, 0, 1, 0, 0};              // colours used and important
  ASSERT_EQ(bmp.size(), 1086u);
  EXPECT_EQ(std::vector<std::uint8_t>(bmp.begin(), bmp.begin() + 54), header);
  EXPECT_EQ(std::vector<std::uint8_t>(bmp.begin() + 54 + 4 * 200, bmp.begin() + 54 + 4 * 201),
            (std::vector<std::uint8_t>{200, 200, 200, 0}));
  // The last row comes first, each padded to 4 bytes.
  EXPECT_EQ(std::vector<std::uint8_t>(bmp.begin() + 1078, bmp.end()),
            (std::vector<std::uint8_t>{100, 110, 120, 0, 0, 10, 20, 0}));
}

TEST(Bmp, EightBitRoundTripThroughThePalette) {
  const auto ramp = window::RampPalette({0, 230, 0}, window::kWhite);
  const auto pixels = SmallGrey();
  const auto picture = window::DecodeBmp(window::EncodeBmp8({pixels.data(), 3, 2, 3}, ramp));
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->width, 3);
  ASSERT_EQ(picture->height, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(picture->At(x, y), ramp[pixels[y * 3 + x]]);
  }
}

Picture Colourful(int width, int height) {
  Picture picture{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      picture.rgb.insert(picture.rgb.end(), {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 13),
                                             static_cast<std::uint8_t>(x + y)});
    }
  }
  return picture;
}

TEST(Bmp, TwentyFourBitRoundTripWithPaddingAndBothRowOrders) {
  const Picture original = Colourful(5, 3);  // 15 bytes a row, padded to 16
  auto bmp = window::EncodeBmp24(original);
  ASSERT_EQ(bmp.size(), 54u + 16 * 3);
  const auto bottomUp = window::DecodeBmp(bmp);
  ASSERT_TRUE(bottomUp);
  EXPECT_EQ(bottomUp->rgb, original.rgb);

  // The same rows stored top-down, marked by a negative height.
  std::vector<std::uint8_t> topDown(bmp.begin(), bmp.begin() + 54);
  PutU32(topDown, 22, static_cast<std::uint32_t>(-3));
  for (int row = 2; row >= 0; --row) topDown.insert(topDown.end(), bmp.begin() + 54 + row * 16, bmp.begin() + 54 + row * 16 + 16);
  const auto decoded = window::DecodeBmp(topDown);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->rgb, original.rgb);
}

TEST(Bmp, ThirtyTwoBitPixelsIgnoreTheFourthByte) {
  std::vector<std::uint8_t> bmp(54 + 8, 0);
  bmp[0] = 'B';
  bmp[1] = 'M';
  PutU32(bmp, 10, 54);
  PutU32(bmp, 14, 40);
  PutU32(bmp, 18, 2);
  PutU32(bmp, 22, 1);
  PutU16(bmp, 26, 1);
  PutU16(bmp, 28, 32);
  const std::uint8_t pixels[] = {1, 2, 3, 99, 4, 5, 6, 99};  // blue, green, red, unused
  std::copy(std::begin(pixels), std::end(pixels), bmp.begin() + 54);
  const auto picture = window::DecodeBmp(bmp);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->At(0, 0), (Rgb{3, 2, 1}));
  EXPECT_EQ(picture->At(1, 0), (Rgb{6, 5, 4}));
}

TEST(Bmp, ShortColourTableLeavesTheOtherEntriesBlack) {
  auto bmp = SmallBmp8();
  // Two colours, the pixels moved up to follow the shorter table.
  std::vector<std::uint8_t> shortTable(bmp.begin(), bmp.begin() + 54 + 8);
  PutU32(shortTable, 46, 2);
  PutU32(shortTable, 10, 54 + 8);
  const std::uint8_t rows[] = {1, 0, 9, 0, 0, 1, 0, 0};
  shortTable.insert(shortTable.end(), std::begin(rows), std::end(rows));
  const auto picture = window::DecodeBmp(shortTable);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->At(0, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(picture->At(1, 0), (Rgb{1, 1, 1}));
  EXPECT_EQ(picture->At(0, 1), (Rgb{1, 1, 1}));
  EXPECT_EQ(picture->At(2, 1), (Rgb{0, 0, 0}));  // index 9 is past the table
}

struct MalformedCase {
  const char* name;
  std::function<void(std::vector<std::uint8_t>&)> spoil;
};

void PrintTo(const MalformedCase& c, std::ostream* out) { *out << c.name; }

class MalformedBmp : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedBmp, DoesNotLoad) {
  auto bmp = SmallBmp8();
  ASSERT_TRUE(window::DecodeBmp(bmp));
  GetParam().spoil(bmp);
  std::string reason;
  EXPECT_FALSE(window::DecodeBmp(bmp, &reason));
  EXPECT_FALSE(reason.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Bmp, MalformedBmp,
    ::testing::Values(
        MalformedCase{"Empty", [](auto& d) { d.clear(); }},
        MalformedCase{"HeadersCut", [](auto& d) { d.resize(53); }},
        MalformedCase{"NoSignature", [](auto& d) { d[1] = 'A'; }},
        MalformedCase{"InfoHeaderOf39", [](auto& d) { PutU32(d, 14, 39); }},
        MalformedCase{"InfoHeaderPastTheEnd", [](auto& d) { PutU32(d, 14, 0xFFFFFFF0u); }},
        MalformedCase{"TwoPlanes", [](auto& d) { PutU16(d, 26, 2); }},
        MalformedCase{"SixteenBits", [](auto& d) { PutU16(d, 28, 16); }},
        MalformedCase{"FourBits", [](auto& d) { PutU16(d, 28, 4); }},
        MalformedCase{"RunLengthCompressed", [](auto& d) { PutU32(d, 30, 1); }},
        MalformedCase{"BitFields", [](auto& d) { PutU32(d, 30, 3); }},
        MalformedCase{"257Colours", [](auto& d) { PutU32(d, 46, 257); }},
        MalformedCase{"WidthZero", [](auto& d) { PutU32(d, 18, 0); }},
        MalformedCase{"WidthNegative", [](auto& d) { PutU32(d, 18, static_cast<std::uint32_t>(-3)); }},
        MalformedCase{"Width4097", [](auto& d) { PutU32(d, 18, 4097); }},
        MalformedCase{"HeightZero", [](auto& d) { PutU32(d, 22, 0); }},
        MalformedCase{"Height4097", [](auto& d) { PutU32(d, 22, 4097); }},
        MalformedCase{"TopDown4097", [](auto& d) { PutU32(d, 22, static_cast<std::uint32_t>(-4097)); }},
        MalformedCase{"MostNegativeHeight", [](auto& d) { PutU32(d, 22, 0x80000000u); }},
        MalformedCase{"RowsPastTheEnd", [](auto& d) { d.pop_back(); }},
        MalformedCase{"OffsetWrapsIn32Bits", [](auto& d) { PutU32(d, 10, 0xFFFFFFFCu); }},
        MalformedCase{"TallerThanItsRows", [](auto& d) { PutU32(d, 22, 3); }},
        MalformedCase{"ColourTableCut", [](auto& d) {
          PutU32(d, 10, 54);
          d.resize(54 + 100);
        }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Bmp, AnyHeaderByteChangedDecodesWithinTheDataOrNotAtAll) {
  // Every byte of the headers and of the colour table's start set to a few telling values: each result either
  // refuses or gives a picture whose rows all came from inside the data (ASan watches the reads).
  const auto valid = SmallBmp8();
  for (std::size_t at = 0; at < 60; ++at) {
    for (const std::uint8_t value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
      auto bmp = valid;
      bmp[at] = value;
      const auto picture = window::DecodeBmp(bmp);
      if (!picture) continue;
      EXPECT_GE(picture->width, 1);
      EXPECT_LE(static_cast<std::size_t>(picture->width) * picture->height, bmp.size()) << at;
      EXPECT_EQ(picture->rgb.size(), static_cast<std::size_t>(picture->width) * picture->height * 3);
    }
  }
}

TEST(Bmp, LargestAcceptedSidesAndTheSizeLimit) {
  // 4096 x 1 loads; a file over 64 MiB does not, whatever it holds.
  std::vector<std::uint8_t> wide(4096, 7);
  EXPECT_TRUE(window::DecodeBmp(window::EncodeBmp8({wide.data(), 4096, 1, 4096}, window::GreyPalette())));
  auto big = SmallBmp8();
  big.resize(window::kMaxBmpBytes + 1);
  EXPECT_FALSE(window::DecodeBmp(big));
}

TEST(Bmp, FileThatDoesNotLoadLogsItsName) {
  std::vector<std::string> lines;
  window::SetDebugLogSink([&](std::string_view line) { lines.emplace_back(line); });
  const auto folder = sarn::platform::testing::FreshFolder("bmp");
  const auto bad = folder / "bad.bmp";
  std::ofstream(bad) << "BMnot a picture";
  EXPECT_FALSE(window::LoadBmpFile(bad));
  EXPECT_FALSE(window::LoadBmpFile(folder / "missing.bmp"));

  const auto good = folder / "good.bmp";
  const auto bytes = SmallBmp8();
  std::ofstream(good, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  EXPECT_TRUE(window::LoadBmpFile(good));
  window::SetDebugLogSink(nullptr);

  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("bad.bmp"), std::string::npos);
  EXPECT_NE(lines[1].find("missing.bmp"), std::string::npos);
}

TEST(Bmp, CacheReadsEachFileOnce) {
  const auto folder = sarn::platform::testing::FreshFolder("cache");
  const auto path = folder / "p.bmp";
  const auto bytes = SmallBmp8();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  window::PictureCache cache;
  const Picture* first = cache.Get(path);
  ASSERT_NE(first, nullptr);
  std::filesystem::remove(path);
  EXPECT_EQ(cache.Get(path), first);
  EXPECT_EQ(cache.Get(folder / "none.bmp"), nullptr);
}

}  // namespace
