#include "OrientedKernelTable.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace sarn::engine {
namespace {

constexpr double kLineLength = 11.0;  // pixels
constexpr double kLineWidth = 1.0;

struct Point {
  double x;
  double y;
};

// Clips a convex polygon to the half-plane n . p <= limit.
std::vector<Point> ClipHalfPlane(const std::vector<Point>& polygon, Point n, double limit) {
  std::vector<Point> out;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Point& a = polygon[i];
    const Point& b = polygon[(i + 1) % polygon.size()];
    const double da = n.x * a.x + n.y * a.y - limit;
    const double db = n.x * b.x + n.y * b.y - limit;
    if (da <= 0) out.push_back(a);
    if ((da < 0 && db > 0) || (da > 0 && db < 0)) {
      const double t = da / (da - db);
      out.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
    }
  }
  return out;
}

double PolygonArea(const std::vector<Point>& polygon) {
  double twice = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Point& a = polygon[i];
    const Point& b = polygon[(i + 1) % polygon.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::abs(twice) / 2.0;
}

// The area of pixel (dx, dy) covered by the 11 x 1 rectangle through the origin at code x 1.5 degrees.
double CoveredArea(int code, int dx, int dy) {
  const double theta = code * 1.5 * M_PI / 180.0;
  const Point along{std::cos(theta), std::sin(theta)};
  const Point across{-along.y, along.x};
  std::vector<Point> pixel = {{dx - 0.5, dy - 0.5}, {dx + 0.5, dy - 0.5}, {dx + 0.5, dy + 0.5}, {dx - 0.5, dy + 0.5}};
  pixel = ClipHalfPlane(pixel, along, kLineLength / 2);
  pixel = ClipHalfPlane(pixel, {-along.x, -along.y}, kLineLength / 2);
  pixel = ClipHalfPlane(pixel, across, kLineWidth / 2);
  pixel = ClipHalfPlane(pixel, {-across.x, -across.y}, kLineWidth / 2);
  return pixel.size() < 3 ? 0.0 : PolygonArea(pixel);
}

// The half of the offsets that holds the taps: dy < 0, or dy = 0 and dx < 0.
bool InTapHalf(int dy, int dx) { return dy < 0 || (dy == 0 && dx < 0); }

void SortTaps(OrientedKernel& kernel) {
  std::sort(kernel.taps.begin(), kernel.taps.begin() + kernel.tapCount, [](const OrientedTap& a, const OrientedTap& b) {
    return a.dy != b.dy ? a.dy < b.dy : a.dx < b.dx;
  });
}

OrientedKernel Kernel(int centre, std::initializer_list<OrientedTap> taps) {
  OrientedKernel kernel;
  kernel.centre = centre;
  for (const OrientedTap& tap : taps) kernel.taps[kernel.tapCount++] = tap;
  return kernel;
}

// Rows measured by hand; the area rule alone drifts on them.
OrientedKernel MeasuredRow(int code) {
  switch (code) {
    case 0:
      return Kernel(10201, {{0, -5, 10201}, {0, -4, 10201}, {0, -3, 10201}, {0, -2, 10201}, {0, -1, 10201}});
    case 1:
      return Kernel(10139, {{-1, -5, 1317}, {-1, -4, 1071}, {-1, -3, 803}, {-1, -2, 533}, {-1, -1, 270},
                            {-1, 0, 32}, {0, -6, 24}, {0, -5, 8848}, {0, -4, 9133}, {0, -3, 9400},
                            {0, -2, 9671}, {0, -1, 9934}});
    default:  // 30
      return Kernel(9343, {{-4, -4, 3106}, {-4, -3, 2550}, {-3, -4, 2550}, {-3, -3, 9242}, {-3, -2, 2550},
                           {-2, -3, 2550}, {-2, -2, 9343}, {-2, -1, 2550}, {-1, -2, 2550}, {-1, -1, 9343},
                           {-1, 0, 2550}, {0, -1, 2550}});
  }
}

// Applies an offset map to every tap and brings each back into the tap half through its mirror.
template <typename Map>
OrientedKernel Transformed(const OrientedKernel& source, Map map) {
  OrientedKernel kernel = source;
  for (int k = 0; k < kernel.tapCount; ++k) {
    OrientedTap& tap = kernel.taps[k];
    map(tap);
    if (!InTapHalf(tap.dy, tap.dx)) {
      tap.dy = -tap.dy;
      tap.dx = -tap.dx;
    }
  }
  SortTaps(kernel);
  return kernel;
}

OrientedKernels BuildTable() {
  OrientedKernels table{};
  for (int code = 0; code <= 30; ++code) {
    table[code] = (code == 0 || code == 1 || code == 30) ? MeasuredRow(code) : KernelFromAreaRule(code);
  }
  for (int code = 0; code < 30; ++code) {  // reflection in the diagonal: code 60 - o
    table[60 - code] = Transformed(table[code], [](OrientedTap& t) { std::swap(t.dx, t.dy); });
  }
  for (int code = 1; code < 60; ++code) {  // reflection in the vertical: code 120 - o
    table[120 - code] = Transformed(table[code], [](OrientedTap& t) { t.dx = -t.dx; });
  }
  return table;
}

}  // namespace

OrientedKernel KernelFromAreaRule(int code) {
  struct Candidate {
    int dy;
    int dx;
    double exact;
    int weight;
  };
  const double centreExact = kKernelUnitWeight * CoveredArea(code, 0, 0);
  int centre = static_cast<int>(std::floor(centreExact));
  if (centre % 2 == 0) ++centre;

  std::vector<Candidate> taps;
  for (int dy = -kKernelReach; dy <= kKernelReach; ++dy) {
    for (int dx = -kKernelReach; dx <= kKernelReach; ++dx) {
      if (!InTapHalf(dy, dx)) continue;
      const double exact = kKernelUnitWeight * CoveredArea(code, dx, dy);
      taps.push_back({dy, dx, exact, static_cast<int>(std::floor(exact))});
    }
  }
  const int assigned = centre + 2 * std::accumulate(taps.begin(), taps.end(), 0,
                                                    [](int sum, const Candidate& c) { return sum + c.weight; });
  int missingPairs = (kKernelWeightSum - assigned) / 2;
  std::vector<std::size_t> order(taps.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return taps[a].exact - taps[a].weight > taps[b].exact - taps[b].weight;
  });
  for (std::size_t i = 0; i < order.size() && missingPairs > 0; ++i, --missingPairs) ++taps[order[i]].weight;

  OrientedKernel kernel;
  kernel.centre = centre;
  for (const Candidate& c : taps) {
    if (c.weight > 0 && kernel.tapCount < kMaxKernelTaps) kernel.taps[kernel.tapCount++] = {c.dy, c.dx, c.weight};
  }
  return kernel;
}

const OrientedKernels& OrientedKernelTable() {
  static const OrientedKernels table = BuildTable();
  return table;
}

}  // namespace sarn::engine
