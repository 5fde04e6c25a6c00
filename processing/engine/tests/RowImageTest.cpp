// Row images: allocation, copies, background marking, mask dilation, working size and resampling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/EnginePassFunctions.h"
#include "engine/EngineStatus.h"
#include "engine/EngineTesting.h"
#include "engine/RowImage.h"

namespace sarn::engine {
namespace {

RowImage Make(int32_t width, int32_t height) {
  auto image = EngineCreateRows(width, height);
  EXPECT_TRUE(image.has_value());
  return std::move(*image);
}

RowImage Background(int32_t width, int32_t height) {
  RowImage mask = Make(width, height);
  for (int32_t y = 0; y < height; ++y) std::fill_n(mask.row(y), width, kBackgroundBit);
  return mask;
}

// The dilation by its definition, pixel by pixel.
RowImage DilatedByDefinition(const RowImage& mask, int32_t radius) {
  RowImage out = Make(mask.width(), mask.height());
  for (int32_t y = 0; y < mask.height(); ++y) {
    for (int32_t x = 0; x < mask.width(); ++x) {
      bool foreground = false;
      for (int32_t v = std::max(0, y - radius); v <= std::min(mask.height() - 1, y + radius); ++v) {
        for (int32_t u = std::max(0, x - radius); u <= std::min(mask.width() - 1, x + radius); ++u) {
          foreground = foreground || (mask.at(u, v) & kBackgroundBit) == 0;
        }
      }
      out.at(x, y) = static_cast<uint8_t>((mask.at(x, y) & 0x7F) | (foreground ? 0 : kBackgroundBit));
    }
  }
  return out;
}

void ExpectSame(const RowImage& a, const RowImage& b) {
  ASSERT_EQ(a.width(), b.width());
  ASSERT_EQ(a.height(), b.height());
  for (int32_t y = 0; y < a.height(); ++y) {
    ASSERT_TRUE(std::equal(a.row(y), a.row(y) + a.width(), b.row(y))) << "row " << y;
  }
}

TEST(RowImages, CreatedZeroedAndRefusedWhenMemoryIsShort) {
  RowImage image = Make(7, 5);
  EXPECT_EQ(image.width(), 7);
  EXPECT_EQ(image.height(), 5);
  for (int32_t y = 0; y < 5; ++y) EXPECT_TRUE(std::all_of(image.row(y), image.row(y) + 7, [](uint8_t p) { return p == 0; }));
  EXPECT_FALSE(EngineCreateRows(0, 5).has_value());
  EXPECT_FALSE(EngineCreateRows(5, -1).has_value());
  testing::FailNthAllocation(1);
  EXPECT_FALSE(EngineCreateRows(7, 5).has_value());
  EXPECT_TRUE(EngineCreateRows(7, 5).has_value());
}

TEST(RowImages, CopyAndMarkBackground) {
  RowImage image = Make(4, 3);
  RowImage mask = Make(4, 3);
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 4; ++x) image.at(x, y) = static_cast<uint8_t>(10 * y + x);
  }
  mask.at(1, 1) = 0x80;
  mask.at(2, 2) = 0xFF;
  mask.at(3, 0) = 0x7F;
  RowImage copy = Make(4, 3);
  EngineCopyRows(image, copy);
  ExpectSame(image, copy);
  EngineMarkBackground(ViewOf(copy), ViewOf(mask));
  EXPECT_EQ(copy.at(1, 1), 255);
  EXPECT_EQ(copy.at(2, 2), 255);
  EXPECT_EQ(copy.at(3, 0), 3);
  EXPECT_EQ(copy.at(0, 2), 20);
}

TEST(RowImages, DilatingOnePixelMakesItsSquareForeground) {
  RowImage mask = Background(30, 25);
  mask.at(10, 10) = 0x05;
  mask.at(20, 20) = 0x80 | 0x33;
  EngineDilateMask(ViewOf(mask), 5);
  for (int32_t y = 0; y < 25; ++y) {
    for (int32_t x = 0; x < 30; ++x) {
      const bool inside = x >= 5 && x <= 15 && y >= 5 && y <= 15;
      EXPECT_EQ((mask.at(x, y) & kBackgroundBit) == 0, inside) << x << ", " << y;
    }
  }
  EXPECT_EQ(mask.at(10, 10), 0x05);
  EXPECT_EQ(mask.at(20, 20), 0x80 | 0x33);
}

TEST(RowImages, DilationMatchesItsDefinitionForAnyRadius) {
  std::mt19937 random(7);
  const struct {
    int32_t width, height;
  } sizes[] = {{1, 1}, {1, 9}, {9, 1}, {17, 13}, {40, 31}};
  for (const auto& size : sizes) {
    for (int32_t radius : {0, 1, 2, 5, 12, 50}) {
      RowImage mask = Make(size.width, size.height);
      for (int32_t y = 0; y < size.height; ++y) {
        for (int32_t x = 0; x < size.width; ++x) {
          const auto bits = static_cast<uint8_t>(random() & 0x7F);
          mask.at(x, y) = static_cast<uint8_t>(bits | (random() % 13 == 0 ? 0 : kBackgroundBit));
        }
      }
      const RowImage expected = DilatedByDefinition(mask, radius);
      EngineDilateMask(ViewOf(mask), radius);
      SCOPED_TRACE(::testing::Message() << size.width << " x " << size.height << " radius " << radius);
      ExpectSame(mask, expected);
    }
  }
}

TEST(RowImages, WorkingSize) {
  const struct {
    int32_t width, height, dpi, result, workWidth, workHeight;
  } cases[] = {{150, 166, 500, 0, 150, 166},   {30, 30, 1000, 0, 15, 15},     {20, 20, 100, 0, 100, 100},
               {320, 480, 50, 0, 3200, 4800},  {7, 7, 5000, 0, 0, 0},         {100, 100, 49, -101, -1, -1},
               {100, 100, 5001, -101, -1, -1}, {INT32_MAX, 3, 50, 0, -1, 30}, {-10, 10, 500, 0, -10, 10}};
  for (const auto& c : cases) {
    int32_t w = -1;
    int32_t h = -1;
    EXPECT_EQ(EngineWorkingSize(c.width, c.height, c.dpi, &w, &h), c.result) << c.width << " at " << c.dpi;
    if (c.result == 0 && c.workWidth >= 0) {
      EXPECT_EQ(w, c.workWidth);
      EXPECT_EQ(h, c.workHeight);
    }
  }
}

TEST(RowImages, ResamplingOfAThreePixelRow) {
  const std::vector<uint8_t> source = {10, 20, 30};
  std::vector<uint8_t> wide(6);
  EXPECT_EQ(EngineResampleFlat(source, 3, 1, wide, 6, 1), 1);
  EXPECT_EQ(wide, (std::vector<uint8_t>{10, 10, 20, 20, 30, 30}));
  std::vector<uint8_t> one(1);
  EXPECT_EQ(EngineResampleFlat(source, 3, 1, one, 1, 1), 1);
  EXPECT_EQ(one[0], 10);
}

TEST(RowImages, AllFourResamplingFormsTakeTheNearestSourcePixel) {
  std::mt19937 random(3);
  const struct {
    int32_t sw, sh, tw, th;
  } cases[] = {{3, 1, 6, 1}, {37, 23, 16, 17}, {16, 16, 160, 161}, {200, 5, 3, 50}, {1, 1, 4, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.sw << "x" << c.sh << " -> " << c.tw << "x" << c.th);
    std::vector<uint8_t> source(static_cast<size_t>(c.sw) * c.sh);
    for (auto& pixel : source) pixel = static_cast<uint8_t>(random());
    std::vector<uint8_t> expected(static_cast<size_t>(c.tw) * c.th);
    for (int32_t i = 0; i < c.th; ++i) {
      for (int32_t j = 0; j < c.tw; ++j) {
        expected[i * c.tw + j] = source[(int64_t{c.sh} * i / c.th) * c.sw + int64_t{c.sw} * j / c.tw];
      }
    }
    std::vector<uint8_t> flat(expected.size());
    EXPECT_EQ(EngineResampleFlat(source, c.sw, c.sh, flat, c.tw, c.th), c.th);
    EXPECT_EQ(flat, expected);

    RowImage rows = Make(c.tw, c.th);
    ASSERT_EQ(EngineRowsFromFlat(source, c.sw, c.sh, rows), 0);
    RowImage sourceRows = Make(c.sw, c.sh);
    ASSERT_EQ(EngineRowsFromFlat(source, c.sw, c.sh, sourceRows), 0);
    RowImage resampled = Make(c.tw, c.th);
    EngineResampleRows(sourceRows, resampled);
    ExpectSame(rows, resampled);
    std::vector<uint8_t> back(expected.size());
    ASSERT_EQ(EngineFlatFromRows(rows, back, c.tw, c.th), 0);
    EXPECT_EQ(back, expected);
  }
}

TEST(RowImages, ShortSpansAreRefusedWithNothingWritten) {
  const std::vector<uint8_t> source(11, 9);
  std::vector<uint8_t> target(12, 1);
  EXPECT_EQ(EngineResampleFlat(source, 3, 4, target, 3, 4), kEngineBadValue);
  EXPECT_EQ(EngineResampleFlat(std::vector<uint8_t>(12, 9), 3, 4, std::span<uint8_t>(target).first(11), 3, 4),
            kEngineBadValue);
  EXPECT_EQ(target, std::vector<uint8_t>(12, 1));
  RowImage rows = Make(3, 4);
  EXPECT_EQ(EngineRowsFromFlat(source, 3, 4, rows), kEngineBadValue);
  EXPECT_EQ(rows.at(2, 3), 0);
  EXPECT_EQ(EngineFlatFromRows(rows, std::span<uint8_t>(target).first(11), 3, 4), kEngineBadValue);
  EXPECT_EQ(target, std::vector<uint8_t>(12, 1));
}

}  // namespace
}  // namespace sarn::engine
