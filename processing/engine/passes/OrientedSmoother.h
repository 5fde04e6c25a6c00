// Smoothing along the ridge orientation over a whole image: the pixels are read from a copy taken when the
// smoother is made, so the image itself can be written pixel by pixel. Each line kernel's taps are turned into
// offsets within the copy once, so a pixel whose kernel lies wholly inside needs neither bounds checks nor the
// table look-up; pixels near the border go through SmoothAlongOrientation. The values are those of
// SmoothAlongOrientation on the copy.
#pragma once

#include <array>
#include <cstdint>

#include "OrientedKernelTable.h"
#include "RowView.h"
#include "ScratchImage.h"

namespace sarn::engine {

class OrientedSmoother {
 public:
  explicit OrientedSmoother(const ConstRowView& image);

  // The value pixel (x, y) of the copy takes when smoothed along OrientationCode `code` (0..127).
  int At(int x, int y, int code) const {
    const bool inside = x >= kKernelReach && y >= kKernelReach && x < width_ - kKernelReach &&
                        y < height_ - kKernelReach;
    if (!inside) return AtBorder(x, y, code);
    const std::uint8_t* centre = before_.data() + static_cast<std::ptrdiff_t>(y) * width_ + x;
    return code < kOrientationCodes ? AlongLine(centre, lines_[code]) : Mean3x3(centre);
  }

 private:
  struct LineOffsets;
  using LineSum = int (*)(const std::uint8_t* centre, const LineOffsets& line);

  // A line kernel with its taps as offsets within the copy; each tap is read at +offset and -offset. `sum` is
  // the form of AlongLine for the kernel's number of taps.
  struct LineOffsets {
    int centre = 0;
    int tapCount = 0;
    std::array<std::ptrdiff_t, kMaxKernelTaps> offset{};
    std::array<int, kMaxKernelTaps> weight{};
    LineSum sum = nullptr;
  };

  // The smoothed value along a line of kTaps tap pairs. With the count fixed the loop unrolls, which saves the
  // loop's own work on every pixel. A sum of at most kKernelWeightSum x 255 (below 2^25) fits an int.
  template <int kTaps>
  static int AlongLineOf(const std::uint8_t* centre, const LineOffsets& line) {
    int sum = *centre * line.centre;
    for (int k = 0; k < kTaps; ++k) {
      const std::ptrdiff_t o = line.offset[k];
      sum += (centre[o] + centre[-o]) * line.weight[k];
    }
    return sum / kKernelWeightSum;
  }
  static int AlongLine(const std::uint8_t* centre, const LineOffsets& line) { return line.sum(centre, line); }
  static LineSum LineSumFor(int tapCount);
  int Mean3x3(const std::uint8_t* centre) const;
  int AtBorder(int x, int y, int code) const;

  ScratchImage before_;
  int width_;
  int height_;
  std::array<LineOffsets, kOrientationCodes> lines_;
};

}  // namespace sarn::engine
