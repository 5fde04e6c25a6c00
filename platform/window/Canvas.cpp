#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/window.h"

namespace sarn::platform::window {

Rect Rect::Intersect(const Rect& other) const {
  const int left = std::max(x, other.x);
  const int top = std::max(y, other.y);
  const int right = std::min(x + width, other.x + other.width);
  const int bottom = std::min(y + height, other.y + other.height);
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

Rect Rect::Union(const Rect& other) const {
  if (other.IsEmpty()) return IsEmpty() ? Rect{} : *this;
  if (IsEmpty()) return other;
  const int left = std::min(x, other.x);
  const int top = std::min(y, other.y);
  const int right = std::max(x + width, other.x + other.width);
  const int bottom = std::max(y + height, other.y + other.height);
  return {left, top, right - left, bottom - top};
}

Palette GreyPalette() {
  Palette palette;
  for (int i = 0; i < 256; ++i) {
    const auto v = static_cast<std::uint8_t>(i);
    palette[i] = {v, v, v};
  }
  return palette;
}

Palette RampPalette(Rgb first, Rgb second) {
  const auto channel = [](int from, int to, int i) { return static_cast<std::uint8_t>(from + (to - from) * i / 255); };
  Palette palette;
  for (int i = 0; i < 256; ++i) {
    palette[i] = {channel(first.r, second.r, i), channel(first.g, second.g, i), channel(first.b, second.b, i)};
  }
  return palette;
}

Rgb Picture::At(int x, int y) const {
  const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
  return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

Canvas::Canvas(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * height_ * 3, 255) {}

Rgb Canvas::At(int x, int y) const {
  const std::size_t at = (static_cast<std::size_t>(y) * width_ + x) * 3;
  return {pixels_[at], pixels_[at + 1], pixels_[at + 2]};
}

Rect Canvas::TakeDamage() { return std::exchange(damage_, Rect{}); }

void Canvas::Damage(const Rect& area) { damage_ = damage_.Union(area.Intersect({0, 0, width_, height_})); }

Painter::Painter(Canvas& canvas, const Rect& area)
    : canvas_(canvas), area_(area), clip_(area.Intersect({0, 0, canvas.Width(), canvas.Height()})) {}

Rect Painter::Visible(const Rect& r) const { return r.Offset({area_.x, area_.y}).Intersect(clip_); }

void Painter::Put(int canvasX, int canvasY, Rgb colour) {
  std::uint8_t* p = canvas_.Row(canvasY) + static_cast<std::size_t>(canvasX) * 3;
  p[0] = colour.r;
  p[1] = colour.g;
  p[2] = colour.b;
}

void Painter::Fill(const Rect& r, Rgb colour) {
  const Rect v = Visible(r);
  for (int y = v.y; y < v.y + v.height; ++y) {
    for (int x = v.x; x < v.x + v.width; ++x) Put(x, y, colour);
  }
  canvas_.Damage(v);
}

void Painter::Frame(const Rect& r, Rgb colour) {
  if (r.IsEmpty()) return;
  Fill({r.x, r.y, r.width, 1}, colour);
  Fill({r.x, r.y + r.height - 1, r.width, 1}, colour);
  Fill({r.x, r.y, 1, r.height}, colour);
  Fill({r.x + r.width - 1, r.y, 1, r.height}, colour);
}

namespace {

// How far row `row` of a `size`-row rectangle with corners of radius `radius` starts inside its left edge.
int CornerIndent(int row, int size, int radius) {
  const int fromEdge = std::min(row, size - 1 - row);
  if (radius <= 0 || fromEdge >= radius) return 0;
  const double dy = radius - fromEdge - 0.5;  // from the corner circle's centre to the row's centre
  const double dx = std::sqrt(std::max(0.0, double(radius) * radius - dy * dy));
  return static_cast<int>(std::lround(radius - dx));
}

}  // namespace

void Painter::FillRounded(const Rect& r, int radius, Rgb colour) {
  for (int row = 0; row < r.height; ++row) {
    const int indent = CornerIndent(row, r.height, radius);
    Fill({r.x + indent, r.y + row, r.width - 2 * indent, 1}, colour);
  }
}

void Painter::RoundRect(const Rect& r, int corner, Rgb pen, Rgb fill) {
  if (r.IsEmpty()) return;
  const int radius = std::min({corner / 2, r.width / 2, r.height / 2});
  FillRounded(r, radius, pen);
  FillRounded(r.Inset(1), std::max(radius - 1, 0), fill);
}

void Painter::FillEllipse(const Rect& r, Rgb colour) {
  if (r.IsEmpty()) return;
  // Twice the coordinates, so that the centre of an even-sized rectangle lies on the grid.
  const long cx = 2L * r.x + r.width;
  const long cy = 2L * r.y + r.height;
  const long a = r.width;
  const long b = r.height;
  for (int y = r.y; y < r.y + r.height; ++y) {
    for (int x = r.x; x < r.x + r.width; ++x) {
      const long dx = 2L * x + 1 - cx;
      const long dy = 2L * y + 1 - cy;
      if (dx * dx * b * b + dy * dy * a * a <= a * a * b * b) Fill({x, y, 1, 1}, colour);
    }
  }
}

void Painter::Draw(const Picture& picture, Point at) {
  const Rect v = Visible({at.x, at.y, picture.width, picture.height});
  const int originX = area_.x + at.x;
  const int originY = area_.y + at.y;
  for (int y = v.y; y < v.y + v.height; ++y) {
    const std::uint8_t* source = picture.rgb.data() + (static_cast<std::size_t>(y - originY) * picture.width +
                                                       static_cast<std::size_t>(v.x - originX)) * 3;
    std::copy_n(source, static_cast<std::size_t>(v.width) * 3, canvas_.Row(y) + static_cast<std::size_t>(v.x) * 3);
  }
  canvas_.Damage(v);
}

void Painter::Stretch(const GreyView& image, const Palette& palette, const Rect& dest) {
  if (image.IsEmpty() || dest.IsEmpty()) return;
  const Rect v = Visible(dest);
  if (v.IsEmpty()) return;
  const int originX = area_.x + dest.x;
  const int originY = area_.y + dest.y;
  // The source column of every destination column, computed once.
  std::vector<int> columns(static_cast<std::size_t>(v.width));
  for (int x = 0; x < v.width; ++x) {
    columns[x] = static_cast<int>(static_cast<long long>(v.x - originX + x) * image.width / dest.width);
  }
  for (int y = v.y; y < v.y + v.height; ++y) {
    const long long sourceRow = static_cast<long long>(y - originY) * image.height / dest.height;
    const std::uint8_t* source = image.pixels + sourceRow * image.stride;
    std::uint8_t* out = canvas_.Row(y) + static_cast<std::size_t>(v.x) * 3;
    for (int x = 0; x < v.width; ++x, out += 3) {
      const Rgb colour = palette[source[columns[x]]];
      out[0] = colour.r;
      out[1] = colour.g;
      out[2] = colour.b;
    }
  }
  canvas_.Damage(v);
}

void Painter::Text(Point at, std::string_view utf8, Rgb colour) {
  const std::string shown = PrintableText(utf8);
  Rect touched;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const Rect cell = Visible({at.x + static_cast<int>(i) * kCellWidth, at.y, kCellWidth, kCellHeight});
    if (cell.IsEmpty()) continue;
    const GlyphRows& glyph = Glyph(shown[i]);
    const int cellX = area_.x + at.x + static_cast<int>(i) * kCellWidth;
    const int cellY = area_.y + at.y;
    for (int y = cell.y; y < cell.y + cell.height; ++y) {
      const std::uint8_t bits = glyph[y - cellY];
      for (int x = cell.x; x < cell.x + cell.width; ++x) {
        if (bits & (1u << (kCellWidth - 1 - (x - cellX)))) Put(x, y, colour);
      }
    }
    touched = touched.Union(cell);
  }
  canvas_.Damage(touched);
}

}  // namespace sarn::platform::window
