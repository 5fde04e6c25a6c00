// Working size and nearest-neighbour resampling between row images and contiguous images.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/EngineStatus.h"
#include "engine/RowImage.h"

namespace sarn::engine {
namespace {

constexpr int64_t kWorkingDpi = 500;
constexpr int32_t kLowestDpi = 50;
constexpr int32_t kHighestDpi = 5000;

// Walks the source positions sw × j / tw for j = 0, 1, ... without a division per pixel.
class SourceIndex {
 public:
  SourceIndex(int32_t sourceSide, int32_t targetSide)
      : step_(sourceSide / targetSide), remainderStep_(sourceSide % targetSide), targetSide_(targetSide) {}
  int32_t value() const { return value_; }
  void Advance() {
    value_ += step_;
    remainder_ += remainderStep_;
    if (remainder_ >= targetSide_) {
      remainder_ -= targetSide_;
      ++value_;
    }
  }

 private:
  int32_t step_;
  int32_t remainderStep_;
  int32_t targetSide_;
  int32_t value_ = 0;
  int32_t remainder_ = 0;
};

// SourceRow(i) and TargetRow(i) give the row pointers of the two images.
template <typename SourceRow, typename TargetRow>
void Resample(int32_t sw, int32_t sh, int32_t tw, int32_t th, SourceRow sourceRow, TargetRow targetRow) {
  if (sw <= 0 || sh <= 0 || tw <= 0 || th <= 0) return;
  SourceIndex sourceY(sh, th);
  for (int32_t i = 0; i < th; ++i, sourceY.Advance()) {
    const uint8_t* from = sourceRow(sourceY.value());
    uint8_t* to = targetRow(i);
    if (sw == tw) {  // every column maps to itself
      std::copy_n(from, tw, to);
      continue;
    }
    SourceIndex sourceX(sw, tw);
    for (int32_t j = 0; j < tw; ++j, sourceX.Advance()) to[j] = from[sourceX.value()];
  }
}

bool Holds(std::size_t spanSize, int32_t width, int32_t height) {
  return width > 0 && height > 0 &&
         spanSize >= static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

}  // namespace

int32_t EngineWorkingSize(int32_t width, int32_t height, int32_t resolutionDpi, int32_t* workWidth,
                          int32_t* workHeight) {
  if (resolutionDpi < kLowestDpi || resolutionDpi > kHighestDpi) return kEngineBadResolution;
  *workWidth = static_cast<int32_t>(int64_t{width} * kWorkingDpi / resolutionDpi);
  *workHeight = static_cast<int32_t>(int64_t{height} * kWorkingDpi / resolutionDpi);
  return kEngineOk;
}

void EngineResampleRows(const RowImage& src, RowImage& dst) {
  Resample(
      src.width(), src.height(), dst.width(), dst.height(), [&](int32_t y) { return src.row(y); },
      [&](int32_t y) { return dst.row(y); });
}

int32_t EngineRowsFromFlat(std::span<const uint8_t> src, int32_t sw, int32_t sh, RowImage& dst) {
  if (!Holds(src.size(), sw, sh)) return kEngineBadValue;
  Resample(
      sw, sh, dst.width(), dst.height(), [&](int32_t y) { return src.data() + static_cast<std::size_t>(y) * sw; },
      [&](int32_t y) { return dst.row(y); });
  return kEngineOk;
}

int32_t EngineFlatFromRows(const RowImage& src, std::span<uint8_t> dst, int32_t tw, int32_t th) {
  if (!Holds(dst.size(), tw, th)) return kEngineBadValue;
  Resample(
      src.width(), src.height(), tw, th, [&](int32_t y) { return src.row(y); },
      [&](int32_t y) { return dst.data() + static_cast<std::size_t>(y) * tw; });
  return kEngineOk;
}

int32_t EngineResampleFlat(std::span<const uint8_t> src, int32_t sw, int32_t sh, std::span<uint8_t> dst,
                           int32_t tw, int32_t th) {
  if (!Holds(src.size(), sw, sh) || !Holds(dst.size(), tw, th)) return kEngineBadValue;
  Resample(
      sw, sh, tw, th, [&](int32_t y) { return src.data() + static_cast<std::size_t>(y) * sw; },
      [&](int32_t y) { return dst.data() + static_cast<std::size_t>(y) * tw; });
  return th;
}

}  // namespace sarn::engine
