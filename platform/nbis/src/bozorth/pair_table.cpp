#include "bozorth/pair_table.h"

#include <cstdlib>

#include "bozorth/angles.h"
#include "bozorth/bozorth_params.h"

namespace sarn::nbis::bozorth {

std::vector<MatcherPoint> ReadPoints(const XytColumns& columns, Reading reading) {
  std::vector<MatcherPoint> points(columns.x.size());
  for (size_t i = 0; i < points.size(); ++i) {
    points[i].x = columns.x[i];
    points[i].y = reading == Reading::YDown ? -static_cast<int64_t>(columns.y[i]) : columns.y[i];
    points[i].theta = WrapDegrees360(columns.theta[i]);
  }
  return points;
}

namespace {

PairEntry MakeEntry(const VectorTables& tables, const MatcherPoint& a, const MatcherPoint& b, int dx, int dy, int d2,
                    size_t first, size_t second) {
  PairEntry entry;
  int line = tables.Direction(dx, dy);
  entry.length = tables.Length(d2);
  entry.line = static_cast<int16_t>(line);
  entry.beta1 = static_cast<int16_t>(WrapDegrees360(a.theta - line));
  entry.beta2 = static_cast<int16_t>(WrapDegrees360(b.theta - line));
  entry.first = static_cast<uint8_t>(first);
  entry.second = static_cast<uint8_t>(second);
  return entry;
}

}  // namespace

void BuildPairTable(std::span<const MatcherPoint> points, bool directed, std::vector<PairEntry>& out) {
  out.clear();
  const VectorTables& tables = VectorTables::Get();
  const int64_t limit = kMaxPairDistancePx;
  for (size_t i = 0; i < points.size(); ++i) {
    for (size_t j = i + 1; j < points.size(); ++j) {
      int64_t dx = points[j].x - points[i].x;
      int64_t dy = points[j].y - points[i].y;
      if (dx > limit || dx < -limit || dy > limit || dy < -limit) continue;
      int d2 = static_cast<int>(dx * dx + dy * dy);
      if (d2 == 0 || d2 > limit * limit) continue;
      int ix = static_cast<int>(dx), iy = static_cast<int>(dy);
      out.push_back(MakeEntry(tables, points[i], points[j], ix, iy, d2, i, j));
      if (directed) out.push_back(MakeEntry(tables, points[j], points[i], -ix, -iy, d2, j, i));
    }
  }
}

}  // namespace sarn::nbis::bozorth
