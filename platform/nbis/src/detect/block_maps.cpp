#include "detect/block_maps.h"

#include <algorithm>
#include <cmath>

#include "detect/directions.h"

namespace sarn::nbis::detect {
namespace {

// Quality levels of foreground blocks; a block this many blocks from the background has full quality.
constexpr int kQualityLevels = 4;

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

Grid<BlockSums> SumBlocks(const GreyView& image, int blockSize, int mapW, int mapH) {
  Grid<BlockSums> blocks(mapW, mapH);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      auto p = [&](int dx, int dy) { return int(image.Clamped(x + dx, y + dy)); };
      int64_t gx = (p(1, -1) + 2 * p(1, 0) + p(1, 1)) - (p(-1, -1) + 2 * p(-1, 0) + p(-1, 1));
      int64_t gy = (p(-1, 1) + 2 * p(0, 1) + p(1, 1)) - (p(-1, -1) + 2 * p(0, -1) + p(1, -1));
      int64_t v = image.At(x, y);
      BlockSums& b = blocks.At(x / blockSize, y / blockSize);
      b.cos2 += gx * gx - gy * gy;
      b.sin2 += 2 * gx * gy;
      b.energy += gx * gx + gy * gy;
      b.grey += v;
      b.greySquared += v * v;
      ++b.area;
    }
  }
  return blocks;
}

// Doubled-angle flow vector of one block, scaled by its coherence.
struct FlowVector {
  double c = 0;
  double s = 0;
  double coherence = 0;
  bool contrast = false;
};

// Each block measured over the window of whole blocks centred on it (clipped to the image).
Grid<FlowVector> MeasureBlocks(const GreyView& image, const lfsparms& params, int mapW, int mapH) {
  Grid<BlockSums> sums = SumBlocks(image, params.blockSize, mapW, mapH);
  Grid<FlowVector> blocks(mapW, mapH);
  const int reach = params.windowSize / params.blockSize / 2;
  for (int by = 0; by < mapH; ++by) {
    for (int bx = 0; bx < mapW; ++bx) {
      BlockSums w;
      for (int y = std::max(0, by - reach); y <= std::min(mapH - 1, by + reach); ++y)
        for (int x = std::max(0, bx - reach); x <= std::min(mapW - 1, bx + reach); ++x) w += sums.At(x, y);
      double mean = double(w.grey) / double(w.area);
      double variance = double(w.greySquared) / double(w.area) - mean * mean;
      double a = double(w.cos2), b = double(w.sin2), e = double(w.energy);
      FlowVector& v = blocks.At(bx, by);
      v.contrast = std::sqrt(std::max(variance, 0.0)) >= params.minContrastStd;
      if (e > 0) {
        v.c = a / e;
        v.s = b / e;
        v.coherence = std::hypot(a, b) / e;
      }
    }
  }
  return blocks;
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

void SmoothFlow(const Grid<FlowVector>& blocks, BlockMaps& maps) {
  for (int by = 0; by < blocks.height; ++by) {
    for (int bx = 0; bx < blocks.width; ++bx) {
      if (maps.direction.At(bx, by) < 0) continue;
      double c = 0, s = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          if (!blocks.Contains(bx + dx, by + dy) || maps.direction.At(bx + dx, by + dy) < 0) continue;
          double weight = (dx == 0 && dy == 0) ? 2.0 : 1.0;
          c += weight * blocks.At(bx + dx, by + dy).c;
          s += weight * blocks.At(bx + dx, by + dy).s;
        }
      maps.flow.At(bx, by) = FlowAngle(c, s);
    }
  }
}

void MarkHighCurvature(const lfsparms& params, BlockMaps& maps) {
  for (int by = 0; by < maps.flow.height; ++by) {
    for (int bx = 0; bx < maps.flow.width; ++bx) {
      if (maps.direction.At(bx, by) < 0) continue;
      double total = 0;
      int count = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          if ((dx == 0 && dy == 0) || !maps.flow.Contains(bx + dx, by + dy)) continue;
          if (maps.direction.At(bx + dx, by + dy) < 0) continue;
          total += FlowDifferenceDeg(maps.flow.At(bx, by), maps.flow.At(bx + dx, by + dy));
          ++count;
        }
      maps.highCurve.At(bx, by) = count > 0 && total / count > params.highCurvatureDeg ? 1 : 0;
    }
  }
}

// Blocks from the nearest block without ridge flow (the image's outside counts as such), Chebyshev distance.
Grid<int> DistanceToBackground(const Grid<int>& direction) {
  const int w = direction.width, h = direction.height;
  Grid<int> distance(w, h, 0);
  for (int by = 0; by < h; ++by)
    for (int bx = 0; bx < w; ++bx) {
      if (direction.At(bx, by) < 0) continue;
      int edge = std::min({bx + 1, by + 1, w - bx, h - by});
      int best = std::min(edge, kQualityLevels);
      for (int r = 1; r < best; ++r) {
        bool found = false;
        for (int dy = -r; dy <= r && !found; ++dy)
          for (int dx = -r; dx <= r && !found; ++dx)
            if ((std::abs(dx) == r || std::abs(dy) == r) && direction.At(bx + dx, by + dy) < 0) found = true;
        if (found) best = r;
      }
      distance.At(bx, by) = best;
    }
  return distance;
}

// The level a block's flow coherence allows.
int CoherenceLevel(double coherence, const lfsparms& params) {
  if (coherence >= params.clearFlowCoherence) return 4;
  if (coherence >= params.goodFlowCoherence) return 3;
  if (coherence >= params.lowFlowCoherence) return 2;
  return 1;
}

void GradeQuality(const lfsparms& params, BlockMaps& maps) {
  Grid<int> distance = DistanceToBackground(maps.direction);
  for (size_t i = 0; i < maps.quality.cells.size(); ++i) {
    if (maps.direction.cells[i] < 0) continue;
    int level = CoherenceLevel(maps.coherence.cells[i], params) - maps.highCurve.cells[i];
    level = std::min(level, distance.cells[i]);
    maps.quality.cells[i] = std::max(level, 1);
  }
}

}  // namespace

BlockMaps ComputeBlockMaps(const GreyView& image, const lfsparms& params) {
  const int mapW = (image.width + params.blockSize - 1) / params.blockSize;
  const int mapH = (image.height + params.blockSize - 1) / params.blockSize;
  Grid<FlowVector> blocks = MeasureBlocks(image, params, mapW, mapH);
  BlockMaps maps{Grid<int>(mapW, mapH, -1), Grid<int>(mapW, mapH), Grid<int>(mapW, mapH), Grid<int>(mapW, mapH),
                 Grid<int>(mapW, mapH), Grid<double>(mapW, mapH), Grid<double>(mapW, mapH)};
  for (size_t i = 0; i < blocks.cells.size(); ++i) {
    const FlowVector& v = blocks.cells[i];
    maps.coherence.cells[i] = v.coherence;
    maps.lowContrast.cells[i] = v.contrast ? 0 : 1;
    maps.lowFlow.cells[i] = v.coherence < params.lowFlowCoherence ? 1 : 0;
    if (v.contrast && v.coherence >= params.backgroundCoherence) maps.direction.cells[i] = 0;
  }
  SmoothFlow(blocks, maps);
  for (size_t i = 0; i < blocks.cells.size(); ++i)
    if (maps.direction.cells[i] >= 0)
      maps.direction.cells[i] = DirectionCode(maps.flow.cells[i], params.numDirections, kPi);
  MarkHighCurvature(params, maps);
  GradeQuality(params, maps);
  return maps;
}

}  // namespace sarn::nbis::detect
