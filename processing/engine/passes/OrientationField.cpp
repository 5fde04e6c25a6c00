#include "OrientationField.h"


#include "../Allocation.h"
#include "OrientationEstimator.h"
#include "PassLimits.h"
#include "RowBandLoop.h"
#include "WindowEstimates.h"
#include "WindowSums.h"

namespace sarn::engine {
namespace {

// The flat threshold of a pixel window: the parameter times the nominal window area times two.
std::int64_t PixelFlatThreshold(int flatThreshold, int radius) {
  return static_cast<std::int64_t>(flatThreshold) * NominalWindowArea(radius) * 2;
}

// Runs the estimator over every pixel's window of grey and hands each row of estimates to
// store(y, estimates of row y). All estimates are made before the first store, so grey may be one of the outputs.
template <typename Store>
void EstimateEveryPixel(const ConstRowView& grey, int radius, bool squared, std::int64_t flatThreshold, Store store) {
  const auto estimates = MakeUnsetScratch<OrientationEstimate>(static_cast<std::size_t>(grey.width) * grey.height);
  if (!squared) {
    EstimateEveryWindow<true>(grey, radius, flatThreshold, estimates.get());
  } else {
    ForEachWindowSumOfSmallRows<4>(
        grey.width, grey.height, radius, MaxDirectionDifference(squared),
        [&](int y, auto* values) { RowDirectionDifferences(grey, y, squared, values); },
        [&](int x, int y, const WindowValues<4>& sums, std::int64_t) {
          estimates[static_cast<std::size_t>(y) * grey.width + x] =
              EstimateOrientation(WeightDirectionSums(sums, squared), flatThreshold);
        });
  }
  ForEachRowInBands(grey.height, [&](int y) { store(y, &estimates[static_cast<std::size_t>(y) * grey.width]); });
}

// The codes or weaknesses of one row of estimates into an output row (the pointers held locally, so that the
// byte stores need not reload them).
void StoreCodes(const OrientationEstimate* estimates, int width, std::uint8_t* out) {
  for (int x = 0; x < width; ++x) out[x] = static_cast<std::uint8_t>(estimates[x].code);
}
void StoreWeakness(const OrientationEstimate* estimates, int width, std::uint8_t* out) {
  for (int x = 0; x < width; ++x) out[x] = static_cast<std::uint8_t>(estimates[x].weakness);
}

}  // namespace

void EnginePixelOrientation(const ConstRowView& grey, int radius, int flatThreshold, const RowView& codes,
                            const RowView& weakness) {
  EstimateEveryPixel(grey, radius, false, PixelFlatThreshold(flatThreshold, radius),
                     [&](int y, const OrientationEstimate* estimates) {
                       StoreCodes(estimates, grey.width, codes.rows[y]);
                       StoreWeakness(estimates, grey.width, weakness.rows[y]);
                     });
}

void EnginePixelOrientationOnly(const ConstRowView& grey, int radius, bool squared, const RowView& codes) {
  EstimateEveryPixel(grey, radius, squared, -1, [&](int y, const OrientationEstimate* estimates) {
    StoreCodes(estimates, grey.width, codes.rows[y]);
  });
}

void EnginePixelWeakness(const ConstRowView& grey, int radius, int flatThreshold, const RowView& weakness) {
  EstimateEveryPixel(grey, radius, false, PixelFlatThreshold(flatThreshold, radius),
                     [&](int y, const OrientationEstimate* estimates) {
                       StoreWeakness(estimates, grey.width, weakness.rows[y]);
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
