// Smoothing along the ridge orientation over a whole image: the pixels are read from a copy taken when the
// smoother is made, so the image itself can be written pixel by pixel. Each line kernel's taps are turned into
// offsets within the copy once, so a pixel needs neither the table look-up nor a bounds check per read: the copy
// has a margin of zeros as wide as the kernels reach, where a tap outside the image adds nothing to the sum and
// near the border only the divisor (the weights of the taps inside) is worked out per pixel. The values are those
// of SmoothAlongOrientation on the image. Whole rows go faster: neighbouring pixels mostly share their code, and a
// run of pixels with one code is summed tap by tap across the run, sixteen pixels at a time.
#pragma once

#include <array>
#include <cstdint>

#include "OrientedKernelTable.h"
#include "RowView.h"
#include "../Allocation.h"

namespace sarn::engine {

class OrientedSmoother {
 public:
  // A run of one code is summed in blocks of this many pixels.
  static constexpr int kRunBlock = 16;

  explicit OrientedSmoother(const ConstRowView& image);

  // Pixels [begin, end) of row y of the copy smoothed into out[begin .. end): pixel x along OrientationCode
  // codes[x] & 0x7F.
  void SmoothSpan(int y, int begin, int end, const std::uint8_t* codes, std::uint8_t* out) const;
  void SmoothRow(int y, const std::uint8_t* codes, std::uint8_t* out) const { SmoothSpan(y, 0, width_, codes, out); }

 private:
  struct LineOffsets;
  using LineSum = int (*)(const std::uint8_t* centre, const LineOffsets& line);

  // A line kernel with its taps as offsets within the copy; each tap (dx, dy) is read at +offset and -offset.
  // `sum` is the form of AlongLine for the kernel's number of taps. The weights (at most kKernelUnitWeight) also
  // sit in 16 bits, where a vector multiply takes eight of them at once.
  struct LineOffsets {
    int centre = 0;
    int tapCount = 0;
    std::array<std::ptrdiff_t, kMaxKernelTaps> offset{};
    std::array<int, kMaxKernelTaps> dx{};
    std::array<int, kMaxKernelTaps> dy{};
    std::array<int, kMaxKernelTaps> weight{};
    std::array<std::int16_t, kMaxKernelTaps> narrowWeight{};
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
  static void AlongLineRun(const std::uint8_t* centre, const LineOffsets& line, int count, std::uint8_t* out);
  using BlockValues = std::array<std::uint8_t, kRunBlock>;
  static BlockValues AlongLineBlock(const std::uint8_t* centre, const LineOffsets& line);
  void SmoothInteriorSpan(int y, int begin, int end, const std::uint8_t* codes, std::uint8_t* out) const;
  int Mean3x3(const std::uint8_t* centre) const;
  int Mean3x3AtBorder(int x, int y) const;
  int AtBorder(int x, int y, int code) const;

  bool Inside(int x, int y) const {
    return static_cast<unsigned>(x) < static_cast<unsigned>(width_) &&
           static_cast<unsigned>(y) < static_cast<unsigned>(height_);
  }

  int width_;
  int height_;
  std::ptrdiff_t stride_;  // width plus the margins on both sides
  // The copy inside its margin of zeros, and kRunBlock bytes of slack after the last margin row: the last block
  // of a run may read up to kRunBlock - 1 pixels past the run's end. rows_[y] is row y of the image in the copy.
  UnsetScratch<std::uint8_t> pixels_;
  ScratchVector<const std::uint8_t*> rows_;
  std::array<LineOffsets, kOrientationCodes> lines_;
};

}  // namespace sarn::engine
