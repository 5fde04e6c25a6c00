#include "fpgen/truth_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fpgen {
namespace {

using Colour = RgbColour;

constexpr Colour kCore{20, 170, 40};
constexpr Colour kDelta{240, 140, 0};
constexpr int kGapPixels = 8;
constexpr std::uint8_t kGround = 60;
constexpr double kTickPixels = 9.0;

void Plot(RgbImage& image, int x, int y, Colour c) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
  const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 3;
  image.pixels[i] = c.r;
  image.pixels[i + 1] = c.g;
  image.pixels[i + 2] = c.b;
}

void Line(RgbImage& image, double x0, double y0, double x1, double y1, Colour c) { DrawLine(image, x0, y0, x1, y1, c); }

void Square(RgbImage& image, double x, double y, double half, Colour c) {
  Line(image, x - half, y - half, x + half, y - half, c);
  Line(image, x + half, y - half, x + half, y + half, c);
  Line(image, x + half, y + half, x - half, y + half, c);
  Line(image, x - half, y + half, x - half, y - half, c);
}

void Circle(RgbImage& image, double x, double y, double radius, Colour c) {
  for (int i = 0; i < 64; ++i) {
    const double a = 2 * std::numbers::pi * i / 64, b = 2 * std::numbers::pi * (i + 1) / 64;
    Line(image, x + radius * std::cos(a), y + radius * std::sin(a), x + radius * std::cos(b),
         y + radius * std::sin(b), c);
  }
}

void Triangle(RgbImage& image, double x, double y, double size, Colour c) {
  Line(image, x, y - size, x + size, y + size * 0.7, c);
  Line(image, x + size, y + size * 0.7, x - size, y + size * 0.7, c);
  Line(image, x - size, y + size * 0.7, x, y - size, c);
}

}  // namespace

RgbImage ToRgb(const GreyImage& image) {
  RgbImage out{image.width, image.height, std::vector<std::uint8_t>(image.pixels.size() * 3)};
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    out.pixels[3 * i] = out.pixels[3 * i + 1] = out.pixels[3 * i + 2] = image.pixels[i];
  }
  return out;
}

void DrawLine(RgbImage& image, double x0, double y0, double x1, double y1, RgbColour c) {
  const int steps = std::max(1, static_cast<int>(std::ceil(std::hypot(x1 - x0, y1 - y0) * 2)));
  for (int i = 0; i <= steps; ++i) {
    Plot(image, static_cast<int>(std::lround(x0 + (x1 - x0) * i / steps)),
         static_cast<int>(std::lround(y0 + (y1 - y0) * i / steps)), c);
  }
}

void DrawMinutia(RgbImage& image, double x, double y, double angleDegrees, RgbColour c) {
  const double a = angleDegrees * std::numbers::pi / 180.0;
  Square(image, x, y, 2.5, c);
  DrawLine(image, x, y, x + kTickPixels * std::cos(a), y - kTickPixels * std::sin(a), c);
}

RgbImage DrawTruth(const GreyImage& image, const Truth& truth) {
  RgbImage out = ToRgb(image);
  for (const auto& m : truth.minutiae) {
    DrawMinutia(out, m.x, m.y, m.angle, m.type == MinutiaType::Ending ? kEndingColour : kBifurcationColour);
  }
  for (const auto& p : truth.cores) Circle(out, p.x, p.y, 7, kCore);
  for (const auto& p : truth.deltas) Triangle(out, p.x, p.y, 7, kDelta);
  return out;
}

RgbImage ContactSheet(const std::vector<RgbImage>& tiles, int columns) {
  columns = std::max(1, columns);
  int cellWidth = 0, cellHeight = 0;
  for (const auto& t : tiles) {
    cellWidth = std::max(cellWidth, t.width);
    cellHeight = std::max(cellHeight, t.height);
  }
  const int count = static_cast<int>(tiles.size());
  const int rows = (count + columns - 1) / columns;
  const int usedColumns = std::min(columns, std::max(count, 1));
  RgbImage sheet{kGapPixels + usedColumns * (cellWidth + kGapPixels), kGapPixels + rows * (cellHeight + kGapPixels), {}};
  sheet.pixels.assign(static_cast<std::size_t>(sheet.width) * sheet.height * 3, kGround);
  for (int t = 0; t < count; ++t) {
    const int left = kGapPixels + (t % columns) * (cellWidth + kGapPixels);
    const int top = kGapPixels + (t / columns) * (cellHeight + kGapPixels);
    for (int y = 0; y < tiles[t].height; ++y) {
      std::copy_n(tiles[t].pixels.begin() + static_cast<std::ptrdiff_t>(y) * tiles[t].width * 3, tiles[t].width * 3,
                  sheet.pixels.begin() + (static_cast<std::ptrdiff_t>(top + y) * sheet.width + left) * 3);
    }
  }
  return sheet;
}

}  // namespace fpgen
