#include "ComparisonPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace sarn::tool {
namespace {

constexpr int kGapPixels = 8;
constexpr int kMarkHalfSide = 3;
constexpr int kTickPixels = 9;
constexpr int kDigitScale = 3;

struct Colour {
  std::uint8_t r, g, b;
};
constexpr Colour kLeftColour{220, 30, 30};
constexpr Colour kRightColour{30, 80, 230};
constexpr Colour kPairedColour{20, 170, 40};
constexpr Colour kLineColour{240, 190, 0};
constexpr Colour kTextColour{200, 0, 160};

// 3 x 5 digits and a minus sign, one row of three bits per entry, top row first.
constexpr std::uint8_t kGlyphs[11][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}, {0, 0, 7, 0, 0}};

class Canvas {
 public:
  Canvas(int width, int height) : picture_{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 3, 255)} {}

  void Put(int x, int y, Colour c) {
    if (x < 0 || y < 0 || x >= picture_.width || y >= picture_.height) return;
    std::uint8_t* p = &picture_.rgb[(std::size_t(y) * picture_.width + x) * 3];
    p[0] = c.r, p[1] = c.g, p[2] = c.b;
  }
  void Grey(const GreyImage& image, int left) {
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        const std::uint8_t v = image.pixels[std::size_t(y) * image.width + x];
        Put(left + x, y, Colour{v, v, v});
      }
  }
  void Line(double x0, double y0, double x1, double y1, Colour c) {
    const int steps = std::max(1, int(std::ceil(std::max(std::abs(x1 - x0), std::abs(y1 - y0)))));
    for (int i = 0; i <= steps; ++i) {
      const double t = double(i) / steps;
      Put(int(std::lround(x0 + (x1 - x0) * t)), int(std::lround(y0 + (y1 - y0) * t)), c);
    }
  }
  void Mark(int x, int y, int thetaDegrees, Colour c) {
    for (int d = -kMarkHalfSide; d <= kMarkHalfSide; ++d) {
      Put(x + d, y - kMarkHalfSide, c), Put(x + d, y + kMarkHalfSide, c);
      Put(x - kMarkHalfSide, y + d, c), Put(x + kMarkHalfSide, y + d, c);
    }
    // Theta counter-clockwise as seen, the list's y pointing down.
    const double radians = thetaDegrees * 3.14159265358979323846 / 180.0;
    Line(x, y, x + kTickPixels * std::cos(radians), y - kTickPixels * std::sin(radians), c);
  }
  void Number(int value, int x, int y, Colour c) {
    const std::string text = std::to_string(value);
    for (char ch : text) {
      const auto& glyph = kGlyphs[ch == '-' ? 10 : ch - '0'];
      for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 3; ++column)
          if (glyph[row] & (4 >> column))
            for (int dy = 0; dy < kDigitScale; ++dy)
              for (int dx = 0; dx < kDigitScale; ++dx)
                Put(x + column * kDigitScale + dx, y + row * kDigitScale + dy, c);
      x += 4 * kDigitScale;
    }
  }
  RgbPicture Take() { return std::move(picture_); }

 private:
  RgbPicture picture_;
};

}  // namespace

RgbPicture DrawComparison(const GreyImage& left, const processing::MatcherList& leftMinutiae, const GreyImage& right,
                          const processing::MatcherList& rightMinutiae,
                          const std::vector<nbis::MinutiaPairing>& pairings, int score) {
  const int offset = left.width + kGapPixels;
  Canvas canvas(offset + right.width, std::max(left.height, right.height));
  canvas.Grey(left, 0);
  canvas.Grey(right, offset);
  std::vector<bool> leftPaired(leftMinutiae.x.size()), rightPaired(rightMinutiae.x.size());
  for (const nbis::MinutiaPairing& p : pairings) {
    if (p.probe < 0 || p.gallery < 0 || std::size_t(p.probe) >= leftPaired.size() ||
        std::size_t(p.gallery) >= rightPaired.size())
      continue;
    leftPaired[p.probe] = rightPaired[p.gallery] = true;
    canvas.Line(leftMinutiae.x[p.probe], leftMinutiae.y[p.probe], offset + rightMinutiae.x[p.gallery],
                rightMinutiae.y[p.gallery], kLineColour);
  }
  for (std::size_t i = 0; i < leftPaired.size(); ++i)
    canvas.Mark(leftMinutiae.x[i], leftMinutiae.y[i], leftMinutiae.theta[i], leftPaired[i] ? kPairedColour : kLeftColour);
  for (std::size_t i = 0; i < rightPaired.size(); ++i)
    canvas.Mark(offset + rightMinutiae.x[i], rightMinutiae.y[i], rightMinutiae.theta[i],
                rightPaired[i] ? kPairedColour : kRightColour);
  canvas.Number(score, 4, 4, kTextColour);
  return canvas.Take();
}

}  // namespace sarn::tool
