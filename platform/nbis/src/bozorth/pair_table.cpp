#include "bozorth/pair_table.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "bozorth/angles.h"
#include "bozorth/bozorth_params.h"

namespace sarn::nbis::bozorth {

void ReadPoints(const XytColumns& columns, Reading reading, std::vector<MatcherPoint>& points) {
  points.resize(columns.x.size());
  for (size_t i = 0; i < points.size(); ++i) {
    points[i].x = columns.x[i];
    points[i].y = reading == Reading::YDown ? -static_cast<int64_t>(columns.y[i]) : columns.y[i];
    points[i].theta = WrapDegrees360(columns.theta[i]);
  }
}

std::vector<MatcherPoint> ReadPoints(const XytColumns& columns, Reading reading) {
  std::vector<MatcherPoint> points;
  ReadPoints(columns, reading, points);
  return points;
}

namespace {

// Fills the entry in place (built aside and copied, its narrow fields would be read back whole before they were
// written).
void FillEntry(PairEntry& entry, const VectorTables& tables, const MatcherPoint& a, const MatcherPoint& b, int dx,
               int dy, int d2, size_t first, size_t second) {
  const int line = tables.Direction(dx, dy);
  entry.length = tables.Length(d2);
  entry.line = static_cast<int16_t>(line);
  entry.beta1 = static_cast<int16_t>(WrapNearDegrees360(a.theta - line));
  entry.beta2 = static_cast<int16_t>(WrapNearDegrees360(b.theta - line));
  entry.first = static_cast<uint8_t>(first);
  entry.second = static_cast<uint8_t>(second);
}

}  // namespace

void BuildPairTable(std::span<const MatcherPoint> points, bool directed, std::vector<PairEntry>& out) {
  out.clear();
  const VectorTables& tables = VectorTables::Get();
  constexpr int64_t kLimit = kMaxPairDistancePx;
  constexpr uint64_t kLimit2 = uint64_t{kMaxPairDistancePx} * kMaxPairDistancePx;
  std::array<uint8_t, kMaxListPoints> near;
  const size_t n = std::min(points.size(), near.size());
  for (size_t i = 0; i < n; ++i) {
    // First the later points near this one, gathered without branches (whether a point is near follows no pattern
    // a processor could predict), then their entries. Squares wrap harmlessly where a point lies outside the box.
    size_t count = 0;
    for (size_t j = i + 1; j < n; ++j) {
      const int64_t dx = points[j].x - points[i].x, dy = points[j].y - points[i].y;
      const uint64_t d2 = uint64_t(dx) * uint64_t(dx) + uint64_t(dy) * uint64_t(dy);
      const bool inBox = (uint64_t(dx + kLimit) <= uint64_t(2 * kLimit)) & (uint64_t(dy + kLimit) <= uint64_t(2 * kLimit));
      near[count] = static_cast<uint8_t>(j);
      count += inBox & (d2 != 0) & (d2 <= kLimit2);
    }
    for (size_t k = 0; k < count; ++k) {
      const size_t j = near[k];
      const int ix = static_cast<int>(points[j].x - points[i].x), iy = static_cast<int>(points[j].y - points[i].y);
      const int d2 = ix * ix + iy * iy;
      FillEntry(out.emplace_back(), tables, points[i], points[j], ix, iy, d2, i, j);
      if (directed) FillEntry(out.emplace_back(), tables, points[j], points[i], -ix, -iy, d2, j, i);
    }
  }
}

}  // namespace sarn::nbis::bozorth
