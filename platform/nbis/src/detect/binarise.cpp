#include "detect/binarise.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/RowBands.h"
#include "detect/directions.h"

namespace sarn::nbis::detect {
namespace {

// Image rows a band binarises at least.
constexpr int kBandRows = 8;

struct Offset {
  int dx;
  int dy;
};

// The pixels sampled along each ridge direction code, as offsets and as steps in the image's pixel array.
struct RowSamples {
  std::vector<std::vector<Offset>> offsets;
  std::vector<std::vector<ptrdiff_t>> steps;
  int reach = 0;  // the largest offset along either axis
};

RowSamples SamplesAlongRidges(const lfsparms& params, int width) {
  RowSamples rows;
  rows.offsets.resize(size_t(params.numDirections));
  rows.steps.resize(size_t(params.numDirections));
  for (int code = 0; code < params.numDirections; ++code) {
    double vx, vy;
    VectorOf(code * kPi / params.numDirections, vx, vy);
    for (int k = -params.binaryRowHalfLength; k <= params.binaryRowHalfLength; ++k) {
      const Offset o{int(std::lround(k * vx)), int(std::lround(k * vy))};
      rows.offsets[size_t(code)].push_back(o);
      rows.steps[size_t(code)].push_back(ptrdiff_t(o.dy) * width + o.dx);
      rows.reach = std::max({rows.reach, std::abs(o.dx), std::abs(o.dy)});
    }
  }
  return rows;
}

// Sums of the grey values over the square window of a half width around each pixel of one row, clipped to the
// image, for rows visited top to bottom. With at most 65 x 65 pixels of 255 in a window and 2048 in a row, 32 bits
// hold every sum.
class RowWindow {
 public:
  RowWindow(const GreyView& image, int half)
      : image_(image), half_(half), columns_(size_t(image.width), 0), prefix_(size_t(image.width) + 1, 0),
        sums_(size_t(image.width), 0), left_(size_t(image.width)), right_(size_t(image.width)) {
    for (int x = 0; x < image.width; ++x) {
      left_[size_t(x)] = std::max(0, x - half);
      right_[size_t(x)] = std::min(image.width, x + half + 1);
    }
  }

  // Moves the window onto row y (further down than the previous one, if any) and sums along it.
  void MoveTo(int y) {
    const int top = std::max(0, y - half_), bottom = std::min(image_.height, y + half_ + 1);
    if (top >= bottom_ || bottom <= top_) {  // the band's first row
      std::fill(columns_.begin(), columns_.end(), 0);
      top_ = bottom_ = top;
    }
    for (; top_ < top; ++top_) AddRow(top_, -1);
    for (; bottom_ < bottom; ++bottom_) AddRow(bottom_, 1);
    const int w = image_.width;
    const int32_t* columns = columns_.data();
    const int32_t *left = left_.data(), *right = right_.data();
    int32_t* prefix = prefix_.data();
    int32_t* sums = sums_.data();
    for (int x = 0; x < w; ++x) prefix[x + 1] = prefix[x] + columns[x];
    for (int x = 0; x < w; ++x) sums[x] = prefix[right[x]] - prefix[left[x]];
  }

  // The window sum around each column of the current row.
  const int32_t* Sums() const { return sums_.data(); }
  // The clipped pixel count of the window around column x.
  int32_t Area(int x) const { return (right_[size_t(x)] - left_[size_t(x)]) * (bottom_ - top_); }

 private:
  void AddRow(int y, int sign) {
    const int w = image_.width;
    const uint8_t* row = image_.pixels + size_t(y) * w;
    int32_t* columns = columns_.data();
    for (int x = 0; x < w; ++x) columns[x] += sign * int32_t(row[x]);
  }

  const GreyView& image_;
  const int half_;
  std::vector<int32_t> columns_;
  std::vector<int32_t> prefix_;
  std::vector<int32_t> sums_;
  std::vector<int32_t> left_, right_;  // the window's columns [left, right) around each column
  int top_ = 0;     // rows [top_, bottom_) are in columns_
  int bottom_ = 0;
};

// Sums of the samples along the ridge through each pixel of [x0, x1) on row y, every sample inside the image;
// eight pixels at a time (at most 33 samples of 255: 16 bits hold every sum).
void SumAlongInside(const GreyView& image, const std::vector<ptrdiff_t>& steps, int x0, int x1, int y,
                    int32_t* along) {
  constexpr int kLanes = 8;
  const uint8_t* centre = image.pixels + size_t(y) * image.width;
  int x = x0;
  for (; x + kLanes <= x1; x += kLanes) {
    uint16_t lanes[kLanes] = {};
    for (const ptrdiff_t step : steps) {
      const uint8_t* sample = centre + step + x;
      for (int i = 0; i < kLanes; ++i) lanes[i] = uint16_t(lanes[i] + sample[i]);
    }
    for (int i = 0; i < kLanes; ++i) along[x - x0 + i] = lanes[i];
  }
  for (; x < x1; ++x) {
    int32_t sum = 0;
    for (const ptrdiff_t step : steps) sum += centre[step + x];
    along[x - x0] = sum;
  }
}

// The same where samples may fall outside: they take the nearest pixel inside.
void SumAlongClamped(const GreyView& image, const std::vector<Offset>& offsets, int x0, int x1, int y,
                     int32_t* along) {
  for (int x = x0; x < x1; ++x) {
    int32_t sum = 0;
    for (const Offset& o : offsets) sum += image.Clamped(x + o.dx, y + o.dy);
    along[x - x0] = sum;
  }
}

}  // namespace

Grid<uint8_t> Binarise(const GreyView& image, const BlockMaps& maps, const lfsparms& params) {
  Grid<uint8_t> out(image.width, image.height, kValley);
  const RowSamples samples = SamplesAlongRidges(params, image.width);
  const int block = params.blockSize, reach = samples.reach;
  core::ForEachRowBand(image.height, kBandRows, [&](int first, int end) {
    RowWindow around(image, params.binaryMeanHalfWindow);
    std::vector<int32_t> along(static_cast<size_t>(block));
    for (int y = first; y < end; ++y) {
      around.MoveTo(y);
      const bool rowInside = y >= reach && y + reach < image.height;
      uint8_t* row = &out.cells[size_t(y) * image.width];
      for (int x0 = 0; x0 < image.width; x0 += block) {
        const int code = maps.direction.At(x0 / block, y / block);
        if (code < 0) continue;
        const int x1 = std::min(image.width, x0 + block);
        const int inside0 = rowInside ? std::clamp(reach, x0, x1) : x1;
        const int inside1 = rowInside ? std::clamp(image.width - reach, inside0, x1) : x1;
        const std::vector<Offset>& offsets = samples.offsets[size_t(code)];
        SumAlongClamped(image, offsets, x0, inside0, y, along.data());
        SumAlongInside(image, samples.steps[size_t(code)], inside0, inside1, y, along.data() + (inside0 - x0));
        SumAlongClamped(image, offsets, inside1, x1, y, along.data() + (inside1 - x0));
        // along / count < around / area, in integers (at most 33 samples: 32 bits hold both products).
        const int32_t count = int32_t(offsets.size());
        const int32_t* sums = around.Sums();
        for (int x = x0; x < x1; ++x)
          row[x] = along[size_t(x - x0)] * around.Area(x) < sums[x] * count ? kRidge : kValley;
      }
    }
  });
  return out;
}

}  // namespace sarn::nbis::detect
