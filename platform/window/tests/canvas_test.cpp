#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/window.h"

namespace window = sarn::platform::window;
using window::Canvas;
using window::GreyView;
using window::Painter;
using window::Rect;
using window::Rgb;

namespace {

constexpr Rgb kGreen{0, 230, 0};

TEST(Palette, RampRunsFromGreenToWhite) {
  const window::Palette ramp = window::RampPalette(kGreen, window::kWhite);
  EXPECT_EQ(ramp[0], (Rgb{0, 230, 0}));
  EXPECT_EQ(ramp[128], (Rgb{128, 242, 128}));
  EXPECT_EQ(ramp[255], window::kWhite);
}

TEST(Palette, RampTruncatesTowardZeroWhenFalling) {
  // Green: 100 + (0 - 100) * 1 / 255 = 100 (-0.39 truncated to 0); 100 + (-12800 / 255) = 100 - 50 (-50.2 to -50).
  // Truncating toward minus infinity would give 99 and 49.
  const window::Palette ramp = window::RampPalette({255, 100, 0}, {0, 0, 0});
  EXPECT_EQ(ramp[1], (Rgb{254, 100, 0}));
  EXPECT_EQ(ramp[128], (Rgb{127, 50, 0}));
}

TEST(Canvas, StartsWhiteAndReportsWhatChanged) {
  Canvas canvas(20, 10);
  EXPECT_EQ(canvas.At(0, 0), window::kWhite);
  EXPECT_EQ(canvas.At(19, 9), window::kWhite);
  EXPECT_TRUE(canvas.TakeDamage().IsEmpty());

  Painter paint(canvas);
  paint.Fill({2, 3, 4, 1}, window::kBlack);
  paint.Fill({10, 8, 50, 50}, window::kBlack);
  EXPECT_EQ(canvas.TakeDamage(), (Rect{2, 3, 18, 7}));
  EXPECT_TRUE(canvas.TakeDamage().IsEmpty());
}

TEST(Canvas, ChildPaintingStaysInsideItsRectangle) {
  Canvas canvas(30, 30);
  Painter child(canvas, {10, 10, 5, 4});
  child.Fill({-3, -3, 100, 100}, window::kBlack);
  child.Text({2, -5}, "WWWW", Rgb{255, 0, 0});
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 30; ++x) {
      const bool inside = x >= 10 && x < 15 && y >= 10 && y < 14;
      if (!inside) {
        ASSERT_EQ(canvas.At(x, y), window::kWhite) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(canvas.At(10, 10), window::kBlack);
}

TEST(Canvas, ChildAreaPartlyOffTheCanvasIsClipped) {
  Canvas canvas(8, 8);
  Painter child(canvas, {5, 5, 10, 10});
  child.Fill({0, 0, 10, 10}, window::kBlack);
  EXPECT_EQ(canvas.At(7, 7), window::kBlack);
  EXPECT_EQ(canvas.At(4, 4), window::kWhite);
  EXPECT_EQ(canvas.TakeDamage(), (Rect{5, 5, 3, 3}));
}

struct StretchCase {
  const char* name;
  int sourceWidth, sourceHeight;
  Rect dest;
  // The source pixel value expected at a few destination points (canvas coordinates).
  std::vector<std::pair<window::Point, std::uint8_t>> expected;
};

void PrintTo(const StretchCase& c, std::ostream* out) { *out << c.name; }

class Stretch : public ::testing::TestWithParam<StretchCase> {};

TEST_P(Stretch, TakesTheNearestSourcePixelUpright) {
  const StretchCase& c = GetParam();
  // Pixel value = 10 * row + column, so every source pixel is told apart.
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < c.sourceHeight; ++y) {
    for (int x = 0; x < c.sourceWidth; ++x) pixels.push_back(static_cast<std::uint8_t>(10 * y + x));
  }
  Canvas canvas(40, 40);
  Painter(canvas).Stretch({pixels.data(), c.sourceWidth, c.sourceHeight, c.sourceWidth}, window::GreyPalette(),
                          c.dest);
  for (const auto& [at, value] : c.expected) {
    EXPECT_EQ(canvas.At(at.x, at.y), (Rgb{value, value, value})) << at.x << "," << at.y;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Canvas, Stretch,
    ::testing::Values(
        StretchCase{"Double", 2, 2, {0, 0, 4, 4}, {{{0, 0}, 0}, {{1, 1}, 0}, {{2, 0}, 1}, {{0, 2}, 10}, {{3, 3}, 11}}},
        StretchCase{"Halve", 4, 4, {0, 0, 2, 2}, {{{0, 0}, 0}, {{1, 0}, 2}, {{0, 1}, 20}, {{1, 1}, 22}}},
        StretchCase{"Offset", 2, 2, {5, 6, 2, 2}, {{{5, 6}, 0}, {{6, 7}, 11}, {{4, 6}, 255}, {{7, 6}, 255}}},
        StretchCase{"FirstRowOnTop", 1, 3, {0, 0, 1, 3}, {{{0, 0}, 0}, {{0, 1}, 10}, {{0, 2}, 20}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Canvas, StretchThroughTheRampGivesRampColours) {
  const std::vector<std::uint8_t> pixels{0, 128, 255};
  Canvas canvas(3, 1);
  Painter(canvas).Stretch({pixels.data(), 3, 1, 3}, window::RampPalette(kGreen, window::kWhite), {0, 0, 3, 1});
  EXPECT_EQ(canvas.At(0, 0), (Rgb{0, 230, 0}));
  EXPECT_EQ(canvas.At(1, 0), (Rgb{128, 242, 128}));
  EXPECT_EQ(canvas.At(2, 0), window::kWhite);
}

TEST(Canvas, PictureIsCopiedAtItsOwnSizeAndClipped) {
  window::Picture picture{2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
  Canvas canvas(3, 3);
  Painter(canvas).Draw(picture, {2, 1});
  EXPECT_EQ(canvas.At(2, 1), (Rgb{1, 2, 3}));
  EXPECT_EQ(canvas.At(2, 2), (Rgb{7, 8, 9}));
  EXPECT_EQ(canvas.At(1, 1), window::kWhite);
}

TEST(Canvas, FrameDrawsOnlyTheEdges) {
  Canvas canvas(6, 6);
  Painter(canvas).Frame({1, 1, 4, 4}, window::kBlack);
  EXPECT_EQ(canvas.At(1, 1), window::kBlack);
  EXPECT_EQ(canvas.At(4, 2), window::kBlack);
  EXPECT_EQ(canvas.At(2, 4), window::kBlack);
  EXPECT_EQ(canvas.At(2, 2), window::kWhite);
  EXPECT_EQ(canvas.At(0, 0), window::kWhite);
}

TEST(Canvas, RoundRectLeavesItsCornersAndFillsItsInside) {
  Canvas canvas(100, 20);
  Painter(canvas).RoundRect({0, 0, 100, 20}, 10, window::kBlack, Rgb{200, 0, 0});
  EXPECT_EQ(canvas.At(0, 0), window::kWhite);
  EXPECT_EQ(canvas.At(99, 19), window::kWhite);
  EXPECT_EQ(canvas.At(50, 0), window::kBlack);
  EXPECT_EQ(canvas.At(0, 10), window::kBlack);
  EXPECT_EQ(canvas.At(50, 10), (Rgb{200, 0, 0}));
}

// ---- text ----

TEST(Font, EveryPrintableGlyphHasInkOfItsOwn) {
  std::set<window::GlyphRows> seen;
  for (char c = '!'; c <= '~'; ++c) {
    const window::GlyphRows& rows = window::Glyph(c);
    bool ink = false;
    for (auto row : rows) ink = ink || row != 0;
    EXPECT_TRUE(ink) << c;
    EXPECT_TRUE(seen.insert(rows).second) << c << " looks like another glyph";
  }
  for (auto row : window::Glyph(' ')) EXPECT_EQ(row, 0);
}

TEST(Font, TextIsPlacedByTheTopLeftOfItsCells) {
  Canvas canvas(40, 30);
  Painter(canvas).Text({5, 7}, "AB", window::kBlack);
  for (int i = 0; i < 2; ++i) {
    const window::GlyphRows& rows = window::Glyph("AB"[i]);
    for (int r = 0; r < window::kCellHeight; ++r) {
      for (int c = 0; c < window::kCellWidth; ++c) {
        const bool ink = rows[r] & (1u << (window::kCellWidth - 1 - c));
        ASSERT_EQ(canvas.At(5 + i * window::kCellWidth + c, 7 + r), ink ? window::kBlack : window::kWhite);
      }
    }
  }
}

TEST(Font, TextOutsidePrintableAsciiShowsOneQuestionMarkPerCodePoint) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"Exit", "Exit"},
      {"h\xC3\xA9llo", "h?llo"},           // two-byte UTF-8
      {"\xE2\x82\xAC 5", "? 5"},           // three-byte UTF-8
      {"\xF0\x9F\x91\x8D!", "?!"},          // four-byte UTF-8
      {"a\x01\tb\x7F", "a??b?"},            // control bytes
      {"\xFF\xC3", "??"},                   // invalid and cut-off sequences
      {"\xC3\x41", "?A"},                   // a lead byte without its continuation
  };
  for (const auto& c : cases) {
    EXPECT_EQ(window::PrintableText(c.text), c.shown) << c.text;
    EXPECT_EQ(window::CodePointCount(c.text), static_cast<int>(std::string(c.shown).size())) << c.text;
  }
  EXPECT_EQ(window::TextWidth("h\xC3\xA9llo"), 5 * window::kCellWidth);
}

TEST(Font, EscapedTextKeepsPrintableAsciiOnly) {
  EXPECT_EQ(window::EscapedText("OK\n\\x\t\x01\xC3\xA9"), "OK\\n\\\\x\\t\\x01\\xc3\\xa9");
}

}  // namespace
