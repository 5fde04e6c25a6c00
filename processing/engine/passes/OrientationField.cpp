#include "OrientationField.h"


#include "../Allocation.h"
#include "OrientationEstimator.h"
#include "PassLimits.h"
#include "RowBandLoop.h"
#include "WindowSums.h"

namespace sarn::engine {
namespace {

// The flat threshold of a pixel window: the parameter times the nominal window area times two.
std::int64_t PixelFlatThreshold(int flatThreshold, int radius) {
  return static_cast<std::int64_t>(flatThreshold) * NominalWindowArea(radius) * 2;
}

// Runs the estimator over every pixel's window of grey and hands each estimate to store(x, y, estimate).
// All estimates are made before the first store, so grey may be one of the outputs.
template <typename Store>
void EstimateEveryPixel(const ConstRowView& grey, int radius, bool squared, std::int64_t flatThreshold, Store store) {
  ScratchVector<OrientationEstimate> estimates(static_cast<std::size_t>(grey.width) * grey.height);
  ForEachWindowSumOfSmallRows<4>(
      grey.width, grey.height, radius, MaxDirectionDifference(squared),
      [&](int y, auto* values) { RowDirectionDifferences(grey, y, squared, values); },
      [&](int x, int y, const WindowValues<4>& sums, std::int64_t) {
        estimates[static_cast<std::size_t>(y) * grey.width + x] =
            EstimateOrientation(WeightDirectionSums(sums, squared), flatThreshold);
      });
  ForEachRowInBands(grey.height, [&](int y) {
    for (int x = 0; x < grey.width; ++x) store(x, y, estimates[static_cast<std::size_t>(y) * grey.width + x]);
  });
}

}  // namespace

void EnginePixelOrientation(const ConstRowView& grey, int radius, int flatThreshold, const RowView& codes,
                            const RowView& weakness) {
  EstimateEveryPixel(grey, radius, false, PixelFlatThreshold(flatThreshold, radius),
                     [&](int x, int y, const OrientationEstimate& e) {
                       codes(x, y) = static_cast<std::uint8_t>(e.code);
                       weakness(x, y) = static_cast<std::uint8_t>(e.weakness);
                     });
}

void EnginePixelOrientationOnly(const ConstRowView& grey, int radius, bool squared, const RowView& codes) {
  EstimateEveryPixel(grey, radius, squared, -1, [&](int x, int y, const OrientationEstimate& e) {
    codes(x, y) = static_cast<std::uint8_t>(e.code);
  });
}

void EnginePixelWeakness(const ConstRowView& grey, int radius, int flatThreshold, const RowView& weakness) {
  EstimateEveryPixel(grey, radius, false, PixelFlatThreshold(flatThreshold, radius),
                     [&](int x, int y, const OrientationEstimate& e) {
                       weakness(x, y) = static_cast<std::uint8_t>(e.weakness);
                     });
}

void EngineOrientationField(const OrientationFieldSettings& s, const RowView& a, const RowView& b) {
  if (s.orientationRadius == s.weaknessRadius && !s.squaredDifferences) {
    EnginePixelOrientation(a, s.orientationRadius, s.flatThreshold, b, a);
    return;
  }
  EnginePixelOrientationOnly(a, s.orientationRadius, s.squaredDifferences, b);
  EnginePixelWeakness(a, s.weaknessRadius, s.flatThreshold, a);
}

}  // namespace sarn::engine
