#include "OrientedSmoother.h"

#include <utility>

#include "Smoothing.h"

namespace sarn::engine {

OrientedSmoother::OrientedSmoother(const ConstRowView& image)
    : before_(image), width_(image.width), height_(image.height) {
  const OrientedKernels& table = OrientedKernelTable();
  for (int code = 0; code < kOrientationCodes; ++code) {
    const OrientedKernel& kernel = table[code];
    LineOffsets& line = lines_[code];
    line.centre = kernel.centre;
    line.tapCount = kernel.tapCount;
    for (int k = 0; k < kernel.tapCount; ++k) {
      line.offset[k] = static_cast<std::ptrdiff_t>(kernel.taps[k].dy) * width_ + kernel.taps[k].dx;
      line.weight[k] = kernel.taps[k].weight;
    }
    line.sum = LineSumFor(kernel.tapCount);
  }
}

OrientedSmoother::LineSum OrientedSmoother::LineSumFor(int tapCount) {
  static constexpr auto kSums = []<std::size_t... kCounts>(std::index_sequence<kCounts...>) {
    return std::array<LineSum, sizeof...(kCounts)>{&AlongLineOf<static_cast<int>(kCounts)>...};
  }(std::make_index_sequence<kMaxKernelTaps + 1>());
  return kSums[static_cast<std::size_t>(tapCount)];
}

int OrientedSmoother::Mean3x3(const std::uint8_t* centre) const {
  int sum = 0;
  for (int dy = -1; dy <= 1; ++dy) {
    const std::uint8_t* row = centre + static_cast<std::ptrdiff_t>(dy) * width_;
    sum += row[-1] + row[0] + row[1];
  }
  return sum / 9;
}

int OrientedSmoother::AtBorder(int x, int y, int code) const { return SmoothAlongOrientation(before_.view(), x, y, code); }

}  // namespace sarn::engine
