// Smoothing along the ridge orientation over a whole image: the pixels are read from a copy taken when the
// smoother is made, so the image itself can be written pixel by pixel. Each line kernel's taps are turned into
// offsets within the copy once, so a pixel whose kernel lies wholly inside needs neither bounds checks nor the
// table look-up; pixels near the border go through SmoothAlongOrientation. The values are those of
// SmoothAlongOrientation on the copy. Whole rows go faster: neighbouring pixels mostly share their code, and a run
// of pixels with one code is smoothed tap by tap across the run, which the compiler turns into vector code.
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

  // The value pixel (x, y) of the copy takes when smoothed along OrientationCode `code` (0..127).
  int At(int x, int y, int code) const {
    const bool inside = x >= kKernelReach && y >= kKernelReach && x < width_ - kKernelReach &&
                        y < height_ - kKernelReach;
    if (!inside) return AtBorder(x, y, code);
    const std::uint8_t* centre = pixels_.data() + static_cast<std::ptrdiff_t>(y) * width_ + x;
    return code < kOrientationCodes ? AlongLine(centre, lines_[code]) : Mean3x3(centre);
  }

  // Row y of the copy smoothed into out[0 .. width): pixel x along OrientationCode codes[x] & 0x7F.
  void SmoothRow(int y, const std::uint8_t* codes, std::uint8_t* out) const;

 private:
  struct LineOffsets;
  using LineSum = int (*)(const std::uint8_t* centre, const LineOffsets& line);

  // A line kernel with its taps as offsets within the copy; each tap is read at +offset and -offset. `sum` is
  // the form of AlongLine for the kernel's number of taps. The weights (at most kKernelUnitWeight) also sit in
  // 16 bits, where a vector multiply takes eight of them at once.
  struct LineOffsets {
    int centre = 0;
    int tapCount = 0;
    std::array<std::ptrdiff_t, kMaxKernelTaps> offset{};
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
  using BlockSums = std::array<std::int32_t, kRunBlock>;
  static BlockSums AlongLineBlock(const std::uint8_t* centre, const LineOffsets& line);
  void SmoothInteriorRow(int y, const std::uint8_t* codes, std::uint8_t* out) const;
  int Mean3x3(const std::uint8_t* centre) const;
  int AtBorder(int x, int y, int code) const;

  int width_;
  int height_;
  // The copy, rows one after the other, and kRunBlock bytes of slack after the last row: the last block of a
  // run may read up to kRunBlock - 1 pixels past the run's end.
  ScratchVector<std::uint8_t> pixels_;
  ScratchVector<const std::uint8_t*> rows_;
  std::array<LineOffsets, kOrientationCodes> lines_;
};

}  // namespace sarn::engine
