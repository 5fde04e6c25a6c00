#include "Smoothing.h"

#include <cstdlib>
#include <vector>

#include "OrientationEstimator.h"
#include "OrientedKernelTable.h"
#include "OrientedSmoother.h"
#include "RowBandLoop.h"
#include "ScratchImage.h"
#include "WindowSums.h"

namespace sarn::engine {

void EngineBoxMean(const RowView& image, int radius) {
  ScratchImage before(image);
  const ConstRowView copy = before.view();
  ForEachWindowSumOfSmallRows<1>(
      image.width, image.height, radius, 255,
      [&](int y, auto* values) { WidenRow(copy.rows[y], image.width, values); },
      [&](int x, int y, const WindowValues<1>& sum, std::int64_t count) {
        image(x, y) = static_cast<std::uint8_t>(sum[0] / count);
      });
}

void EngineBoxSmooth3(const RowView& image) { EngineBoxMean(image, 1); }

void EngineNormalizeContrast(const ConstRowView& s, const RowView& a, int radius) {
  ScratchImage mean(a);
  const ConstRowView means = mean.view();
  ForEachWindowSumOfSmallRows<1>(
      a.width, a.height, radius, 255,
      [&](int y, auto* values) {
        const std::uint8_t* m = means.rows[y];
        const std::uint8_t* v = s.rows[y];
        for (int x = 0; x < a.width; ++x) values[x] = std::abs(m[x] - v[x]);
      },
      [&](int x, int y, const WindowValues<1>& sum, std::int64_t count) {
        const int dev = static_cast<std::uint8_t>(sum[0] / count);
        const int m = mean(x, y);
        const int lo = m < dev ? 0 : m - dev;
        const int hi = m > 255 - dev ? 255 : m + dev;
        const int v = s(x, y);
        int out;
        if (hi == lo) {
          out = v;
        } else if (v <= lo) {
          out = 0;
        } else if (v >= hi) {
          out = 255;
        } else {
          out = (v - lo) * 255 / (hi - lo);
        }
        a(x, y) = static_cast<std::uint8_t>(out);
      });
}

int SmoothAlongOrientation(const ConstRowView& g, int x, int y, int code) {
  if (code < 0 || code >= kOrientationCodes) {
    int sum = 0;
    int count = 0;
    for (int ny = y - 1; ny <= y + 1; ++ny) {
      for (int nx = x - 1; nx <= x + 1; ++nx) {
        if (!g.Contains(nx, ny)) continue;
        sum += g(nx, ny);
        ++count;
      }
    }
    return sum / count;
  }
  const OrientedKernel& kernel = OrientedKernelTable()[code];
  if (x >= kKernelReach && y >= kKernelReach && x < g.width - kKernelReach && y < g.height - kKernelReach) {
    // Every tap lies inside: the weights add up to the whole line.
    const std::uint8_t* centre = g.rows[y] + x;
    std::int64_t sum = static_cast<std::int64_t>(*centre) * kernel.centre;
    for (int k = 0; k < kernel.tapCount; ++k) {
      const OrientedTap& tap = kernel.taps[k];
      sum += static_cast<std::int64_t>(g.rows[y + tap.dy][x + tap.dx] + g.rows[y - tap.dy][x - tap.dx]) * tap.weight;
    }
    return static_cast<int>(sum / kKernelWeightSum);
  }
  std::int64_t sum = static_cast<std::int64_t>(g(x, y)) * kernel.centre;
  std::int64_t weight = kernel.centre;
  for (int k = 0; k < kernel.tapCount; ++k) {
    const OrientedTap& tap = kernel.taps[k];
    if (g.Contains(x + tap.dx, y + tap.dy)) {
      sum += static_cast<std::int64_t>(g(x + tap.dx, y + tap.dy)) * tap.weight;
      weight += tap.weight;
    }
    if (g.Contains(x - tap.dx, y - tap.dy)) {
      sum += static_cast<std::int64_t>(g(x - tap.dx, y - tap.dy)) * tap.weight;
      weight += tap.weight;
    }
  }
  return static_cast<int>(sum / weight);
}

void EngineOrientedSmooth(const RowView& s, const ConstRowView& b) {
  const OrientedSmoother before(s);
  ForEachRowInBands(s.height, [&](int y) { before.SmoothRow(y, b.rows[y], s.rows[y]); });
}

}  // namespace sarn::engine
