#include "Smoothing.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "../Allocation.h"
#include "ExactDivision.h"
#include "OrientationEstimator.h"
#include "OrientedKernelTable.h"
#include "OrientedSmoother.h"
#include "RowBandLoop.h"
#include "ScratchImage.h"
#include "WindowMeans.h"
#include "WindowSums.h"

namespace sarn::engine {

namespace {

// The 3 x 3 means of the positions 1..width-2 of a row from its column sums; the count is a constant, so the
// compiler divides by multiplying.
template <int kCount>
void InnerBoxMeans(const std::uint16_t* columns, int width, std::uint8_t* out) {
  for (int x = 1; x < width - 1; ++x) {
    const int sum = columns[x - 1] + columns[x] + columns[x + 1];
    out[x] = static_cast<std::uint8_t>(sum / kCount);
  }
}

// The pixel v stretched over the local range mean +- dev: v where the range is flat, else 0 at or below it, 255
// at or above it, the stretched value inside. The quotient is taken for every pixel and the cases weigh the
// results by 0 or 1: the compiler then neither branches (which the pixels of a print would mispredict) nor
// moves the division behind a test, and vectorises the row.
inline std::uint8_t NormalizedPixel(int v, int m, int dev) {
  const int lo = m < dev ? 0 : m - dev;
  const int hi = m > 255 - dev ? 255 : m + dev;
  const int stretched = StretchQuotient(std::clamp(v - lo, 0, 255), std::max(hi - lo, 1));
  const int ranged = hi == lo ? 0 : 1;
  const int flat = 1 - ranged;
  const int dark = ranged * (v <= lo ? 1 : 0);
  const int bright = (ranged - dark) * (v >= hi ? 1 : 0);
  const int inside = ranged - dark - bright;
  return static_cast<std::uint8_t>(flat * v + bright * 255 + inside * stretched);
}

// Row y of the 3 x 3 box mean of g, with `columns` (width entries) to work in.
void BoxSmooth3Row(const ConstRowView& g, int y, std::uint16_t* columns, std::uint8_t* out) {
  const int width = g.width;
  const std::uint8_t* above = g.rows[std::max(0, y - 1)];
  const std::uint8_t* centre = g.rows[y];
  const std::uint8_t* below = g.rows[std::min(g.height - 1, y + 1)];
  const int rowsIn = std::min(g.height - 1, y + 1) - std::max(0, y - 1) + 1;
  // Column sums over the rows of the window inside the image: two at the top and bottom, one when the image is.
  if (rowsIn == 3) {
    for (int x = 0; x < width; ++x) columns[x] = static_cast<std::uint16_t>(above[x] + centre[x] + below[x]);
  } else if (rowsIn == 2) {
    const std::uint8_t* other = y > 0 ? above : below;
    for (int x = 0; x < width; ++x) columns[x] = static_cast<std::uint16_t>(centre[x] + other[x]);
  } else {
    for (int x = 0; x < width; ++x) columns[x] = centre[x];
  }
  if (width == 1) {
    out[0] = static_cast<std::uint8_t>(columns[0] / rowsIn);
    return;
  }
  const int edgeCount = 2 * rowsIn;
  out[0] = static_cast<std::uint8_t>((columns[0] + columns[1]) / edgeCount);
  switch (rowsIn) {
    case 3: InnerBoxMeans<9>(columns, width, out); break;
    case 2: InnerBoxMeans<6>(columns, width, out); break;
    default: InnerBoxMeans<3>(columns, width, out); break;
  }
  out[width - 1] = static_cast<std::uint8_t>((columns[width - 2] + columns[width - 1]) / edgeCount);
}

}  // namespace

void EngineBoxMean(const RowView& image, int radius) {
  ScratchImage before(image);
  const ConstRowView copy = before.view();
  const ByteWindowMeans windows(image.width, image.height, radius);
  ForEachWindowSumRowOfSmallRows<1>(
      image.width, image.height, radius, 255,
      [&](int y, auto* values) { WidenRow(copy.rows[y], image.width, values); },
      [&](int y, const auto& row) { windows.Row(row, image.rows[y]); });
}

void EngineBoxSmooth3(const RowView& image) {
  if (image.width <= 0 || image.height <= 0) return;
  const ScratchImage before(image);
  const ConstRowView copy = before.view();
  core::ForEachRowBand(image.height, kMinBandRows, [&](int first, int end) {
    ScratchVector<std::uint16_t> columns(static_cast<std::size_t>(image.width));
    for (int y = first; y < end; ++y) BoxSmooth3Row(copy, y, columns.data(), image.rows[y]);
  });
}

void EngineNormalizeContrast(const ConstRowView& s, const RowView& a, int radius) {
  ScratchImage mean(a);
  const ConstRowView means = mean.view();
  const ByteWindowMeans windows(a.width, a.height, radius);
  ForEachWindowSumRowOfSmallRows<1>(
      a.width, a.height, radius, 255,
      [&](int y, auto* values) {
        const std::uint8_t* m = means.rows[y];
        const std::uint8_t* v = s.rows[y];
        for (int x = 0; x < a.width; ++x) values[x] = std::abs(m[x] - v[x]);
      },
      [&](int y, const auto& row) {
        // The row of A takes the mean deviations first, then the stretched pixels.
        std::uint8_t* out = a.rows[y];
        windows.Row(row, out);
        const std::uint8_t* m = means.rows[y];
        const std::uint8_t* v = s.rows[y];
        for (int x = 0, width = a.width; x < width; ++x) out[x] = NormalizedPixel(v[x], m[x], out[x]);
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
