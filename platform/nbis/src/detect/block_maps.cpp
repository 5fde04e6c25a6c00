#include "detect/block_maps.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/RowBands.h"
#include "detect/directions.h"

namespace sarn::nbis::detect {
namespace {

// Quality levels of foreground blocks; a block this many blocks from the background has full quality.
constexpr int kQualityLevels = 4;
// Block rows a band works on at least.
constexpr int kBandBlockRows = 2;

// Sums over one block's pixels of the gradient products and of the grey values.
struct BlockSums {
  int64_t cos2 = 0;    // gx^2 - gy^2
  int64_t sin2 = 0;    // 2 gx gy
  int64_t energy = 0;  // gx^2 + gy^2
  int64_t grey = 0;
  int64_t greySquared = 0;
  int64_t area = 0;

  BlockSums& operator+=(const BlockSums& o) {
    cos2 += o.cos2, sin2 += o.sin2, energy += o.energy, grey += o.grey, greySquared += o.greySquared, area += o.area;
    return *this;
  }
};

// The gradient products of every pixel of one row, from the 3 x 3 Sobel operator with the image's edge pixels
// repeated outwards.
struct GradientRow {
  std::vector<int32_t> cos2, sin2, energy;

  explicit GradientRow(int width) : cos2(size_t(width)), sin2(size_t(width)), energy(size_t(width)) {}

  void Measure(const GreyView& image, int y) {
    const int w = image.width;
    const uint8_t* up = image.pixels + size_t(std::max(y - 1, 0)) * w;
    const uint8_t* mid = image.pixels + size_t(y) * w;
    const uint8_t* down = image.pixels + size_t(std::min(y + 1, image.height - 1)) * w;
    Store(0, up, mid, down, 0, std::min(1, w - 1));
    for (int x = 1; x + 1 < w; ++x) Store(x, up, mid, down, x - 1, x + 1);
    if (w > 1) Store(w - 1, up, mid, down, w - 2, w - 1);
  }

 private:
  void Store(int x, const uint8_t* up, const uint8_t* mid, const uint8_t* down, int left, int right) {
    const int32_t gx = (up[right] + 2 * mid[right] + down[right]) - (up[left] + 2 * mid[left] + down[left]);
    const int32_t gy = (down[left] + 2 * down[x] + down[right]) - (up[left] + 2 * up[x] + up[right]);
    cos2[size_t(x)] = gx * gx - gy * gy;
    sin2[size_t(x)] = 2 * gx * gy;
    energy[size_t(x)] = gx * gx + gy * gy;
  }
};

Grid<BlockSums> SumBlocks(const GreyView& image, int blockSize, int mapW, int mapH) {
  Grid<BlockSums> blocks(mapW, mapH);
  core::ForEachRowBand(mapH, kBandBlockRows, [&](int first, int end) {
    GradientRow gradient(image.width);
    for (int y = first * blockSize; y < std::min(image.height, end * blockSize); ++y) {
      gradient.Measure(image, y);
      const uint8_t* grey = image.pixels + size_t(y) * image.width;
      for (int bx = 0; bx < mapW; ++bx) {
        // One row of at most 64 pixels: every sum fits 32 bits.
        const int x0 = bx * blockSize, x1 = std::min(image.width, x0 + blockSize);
        int32_t cos2 = 0, sin2 = 0, energy = 0, sum = 0, squares = 0;
        for (int x = x0; x < x1; ++x) {
          const int32_t v = grey[x];
          cos2 += gradient.cos2[size_t(x)];
          sin2 += gradient.sin2[size_t(x)];
          energy += gradient.energy[size_t(x)];
          sum += v;
          squares += v * v;
        }
        BlockSums& b = blocks.At(bx, y / blockSize);
        b.cos2 += cos2, b.sin2 += sin2, b.energy += energy, b.grey += sum, b.greySquared += squares;
        b.area += x1 - x0;
      }
    }
  });
  return blocks;
}

// Doubled-angle flow vector of one block, scaled by its coherence.
struct FlowVector {
  double c = 0;
  double s = 0;
  double coherence = 0;
  bool contrast = false;
  bool carriesFlow = false;  // enough contrast and coherence for a ridge direction
};

// A block measured over the window of whole blocks centred on it (clipped to the image).
FlowVector MeasureBlock(const Grid<BlockSums>& sums, const lfsparms& params, int bx, int by) {
  const int reach = params.windowSize / params.blockSize / 2;
  BlockSums w;
  for (int y = std::max(0, by - reach); y <= std::min(sums.height - 1, by + reach); ++y)
    for (int x = std::max(0, bx - reach); x <= std::min(sums.width - 1, bx + reach); ++x) w += sums.At(x, y);
  double mean = double(w.grey) / double(w.area);
  double variance = double(w.greySquared) / double(w.area) - mean * mean;
  double a = double(w.cos2), b = double(w.sin2), e = double(w.energy);
  FlowVector v;
  v.contrast = std::sqrt(std::max(variance, 0.0)) >= params.minContrastStd;
  if (e > 0) {
    v.c = a / e;
    v.s = b / e;
    v.coherence = std::hypot(a, b) / e;
  }
  v.carriesFlow = v.contrast && v.coherence >= params.backgroundCoherence;
  return v;
}

// Ridge flow, clockwise from up in [0, pi), of a doubled-angle gradient vector.
double FlowAngle(double c, double s) {
  double gradient = 0.5 * std::atan2(s, c);  // image frame, from +x towards +y
  double ridge = gradient + kPi / 2;
  double a = ClockwiseFromUp(std::cos(ridge), std::sin(ridge));
  return std::fmod(a, kPi);
}

double FlowDifferenceDeg(double a, double b) {
  double d = std::fabs(a - b);
  d = std::fmod(d, kPi);
  return std::min(d, kPi - d) * 180.0 / kPi;
}

// A block's flow smoothed with its neighbours that carry flow (itself counting twice).
double SmoothedFlow(const Grid<FlowVector>& blocks, int bx, int by) {
  double c = 0, s = 0;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      if (!blocks.Contains(bx + dx, by + dy) || !blocks.At(bx + dx, by + dy).carriesFlow) continue;
      double weight = (dx == 0 && dy == 0) ? 2.0 : 1.0;
      c += weight * blocks.At(bx + dx, by + dy).c;
      s += weight * blocks.At(bx + dx, by + dy).s;
    }
  return FlowAngle(c, s);
}

// Whether the flow turns sharply from a block to its neighbours that carry flow.
int HighCurvature(const lfsparms& params, const BlockMaps& maps, int bx, int by) {
  double total = 0;
  int count = 0;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      if ((dx == 0 && dy == 0) || !maps.flow.Contains(bx + dx, by + dy)) continue;
      if (maps.direction.At(bx + dx, by + dy) < 0) continue;
      total += FlowDifferenceDeg(maps.flow.At(bx, by), maps.flow.At(bx + dx, by + dy));
      ++count;
    }
  return count > 0 && total / count > params.highCurvatureDeg ? 1 : 0;
}

// Blocks from the nearest block without ridge flow (the image's outside counts as such), Chebyshev distance, up
// to the number of quality levels.
int DistanceToBackground(const Grid<int>& direction, int bx, int by) {
  const int w = direction.width, h = direction.height;
  int edge = std::min({bx + 1, by + 1, w - bx, h - by});
  int best = std::min(edge, kQualityLevels);
  for (int r = 1; r < best; ++r) {
    bool found = false;
    for (int dy = -r; dy <= r && !found; ++dy)
      for (int dx = -r; dx <= r && !found; ++dx)
        if ((std::abs(dx) == r || std::abs(dy) == r) && direction.At(bx + dx, by + dy) < 0) found = true;
    if (found) best = r;
  }
  return best;
}

// The level a block's flow coherence allows.
int CoherenceLevel(double coherence, const lfsparms& params) {
  if (coherence >= params.clearFlowCoherence) return 4;
  if (coherence >= params.goodFlowCoherence) return 3;
  if (coherence >= params.lowFlowCoherence) return 2;
  return 1;
}

// Runs block(bx, by) over every block, block rows split across bands.
template <typename F>
void ForEachBlock(int mapW, int mapH, F block) {
  core::ForEachRowBand(mapH, kBandBlockRows, [&](int first, int end) {
    for (int by = first; by < end; ++by)
      for (int bx = 0; bx < mapW; ++bx) block(bx, by);
  });
}

}  // namespace

BlockMaps ComputeBlockMaps(const GreyView& image, const lfsparms& params) {
  const int mapW = (image.width + params.blockSize - 1) / params.blockSize;
  const int mapH = (image.height + params.blockSize - 1) / params.blockSize;
  const Grid<BlockSums> sums = SumBlocks(image, params.blockSize, mapW, mapH);
  BlockMaps maps{Grid<int>(mapW, mapH, -1), Grid<int>(mapW, mapH), Grid<int>(mapW, mapH), Grid<int>(mapW, mapH),
                 Grid<int>(mapW, mapH), Grid<double>(mapW, mapH), Grid<double>(mapW, mapH)};
  Grid<FlowVector> blocks(mapW, mapH);
  ForEachBlock(mapW, mapH, [&](int bx, int by) {
    const FlowVector v = blocks.At(bx, by) = MeasureBlock(sums, params, bx, by);
    maps.coherence.At(bx, by) = v.coherence;
    maps.lowContrast.At(bx, by) = v.contrast ? 0 : 1;
    maps.lowFlow.At(bx, by) = v.coherence < params.lowFlowCoherence ? 1 : 0;
  });
  ForEachBlock(mapW, mapH, [&](int bx, int by) {
    if (!blocks.At(bx, by).carriesFlow) return;
    maps.flow.At(bx, by) = SmoothedFlow(blocks, bx, by);
    maps.direction.At(bx, by) = DirectionCode(maps.flow.At(bx, by), params.numDirections, kPi);
  });
  ForEachBlock(mapW, mapH, [&](int bx, int by) {
    if (maps.direction.At(bx, by) < 0) return;
    maps.highCurve.At(bx, by) = HighCurvature(params, maps, bx, by);
    int level = CoherenceLevel(maps.coherence.At(bx, by), params) - maps.highCurve.At(bx, by);
    level = std::min(level, DistanceToBackground(maps.direction, bx, by));
    maps.quality.At(bx, by) = std::max(level, 1);
  });
  return maps;
}

}  // namespace sarn::nbis::detect
