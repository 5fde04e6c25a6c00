#include "detect/candidates.h"

#include <cmath>

#include "detect/directions.h"

namespace sarn::nbis::detect {
namespace {

double AngleBetween(double a, double b) {
  double d = std::fabs(std::fmod(a - b, 2 * kPi));
  return d > kPi ? 2 * kPi - d : d;
}

// The sense of the block's ridge flow nearest to the traced direction.
double SnapToFlow(double traced, double flow) {
  return AngleBetween(traced, flow) <= AngleBetween(traced, flow + kPi) ? flow : flow + kPi;
}

// The blocks' ridge flow as doubled-angle unit vectors (zero where a block carries no flow), for blending.
struct DoubledFlow {
  Grid<double> c, s;
};

DoubledFlow DoubleFlow(const BlockMaps& maps) {
  const int w = maps.flow.width, h = maps.flow.height;
  DoubledFlow d{Grid<double>(w, h, 0.0), Grid<double>(w, h, 0.0)};
  for (size_t i = 0; i < maps.flow.cells.size(); ++i)
    if (maps.direction.cells[i] >= 0) {
      d.c.cells[i] = std::cos(2 * maps.flow.cells[i]);
      d.s.cells[i] = std::sin(2 * maps.flow.cells[i]);
    }
  return d;
}

// The ridge flow at a pixel, blended from the four nearest block centres in doubled angles; blocks without
// ridge flow take no part. Returns false where none of them carries flow.
bool FlowAt(const DoubledFlow& blocks, int blockSize, int x, int y, double& flow) {
  double fx = (x + 0.5) / blockSize - 0.5, fy = (y + 0.5) / blockSize - 0.5;
  int bx0 = int(std::floor(fx)), by0 = int(std::floor(fy));
  double tx = fx - bx0, ty = fy - by0;
  double c = 0, s = 0;
  for (int dy = 0; dy <= 1; ++dy)
    for (int dx = 0; dx <= 1; ++dx) {
      int bx = bx0 + dx, by = by0 + dy;
      if (!blocks.c.Contains(bx, by)) continue;
      double w = (dx ? tx : 1 - tx) * (dy ? ty : 1 - ty);
      c += w * blocks.c.At(bx, by);
      s += w * blocks.s.At(bx, by);
    }
  if (c == 0 && s == 0) return false;
  double a = 0.5 * std::atan2(s, c);
  flow = a < 0 ? a + kPi : a;
  return true;
}

double TracedAngle(Pixel from, Pixel to) { return ClockwiseFromUp(to.x - from.x, to.y - from.y); }

// An ending points into its ridge; a bifurcation points away from its stem, into the valley between its arms.
double CandidateAngle(const Candidate& c, const std::vector<Pixel>& traced) {
  if (c.type == NBIS_RIDGE_ENDING) return TracedAngle(c.at, traced[0]);
  double a[3];
  for (int i = 0; i < 3; ++i) a[i] = TracedAngle(c.at, traced[i]);
  int stem = 0;
  double widest = -1;
  for (int i = 0; i < 3; ++i) {
    double armsApart = AngleBetween(a[(i + 1) % 3], a[(i + 2) % 3]);
    double spread = AngleBetween(a[i], a[(i + 1) % 3]) + AngleBetween(a[i], a[(i + 2) % 3]) - armsApart;
    if (spread > widest) widest = spread, stem = i;
  }
  return std::fmod(a[stem] + kPi, 2 * kPi);
}

}  // namespace

std::vector<Candidate> FindCandidates(const Grid<uint8_t>& skeleton, const BlockMaps& maps, const lfsparms& params,
                                      int reach) {
  std::vector<Candidate> candidates;
  Grid<int> index(skeleton.width, skeleton.height, -1);
  const DoubledFlow doubled = DoubleFlow(maps);
  for (int y = 1; y + 1 < skeleton.height; ++y)
    for (int x = 1; x + 1 < skeleton.width; ++x) {
      if (!skeleton.At(x, y)) continue;
      int mask = NeighbourMask(skeleton, Pixel{x, y});
      int runs = RunCount(mask);
      int count = NeighbourCount(mask);
      int type;
      if (runs == 1 && count <= 2) type = NBIS_RIDGE_ENDING;
      else if (runs == 3) type = NBIS_BIFURCATION;
      else continue;
      index.At(x, y) = int(candidates.size());
      candidates.push_back(Candidate{Pixel{x, y}, type, 0, {}});
    }
  for (Candidate& c : candidates) {
    std::vector<Pixel> starts = BranchStarts(skeleton, c.at);
    std::vector<Pixel> traced;
    for (const Pixel& s : starts) {
      Walk near = WalkSkeleton(skeleton, index, c.at, s, params.directionTraceSteps);
      traced.push_back(near.end);
      Walk far = WalkSkeleton(skeleton, index, c.at, s, reach);
      c.branches.push_back(BranchEnd{far.hitStop ? index.At(far.end.x, far.end.y) : -1, far.steps});
    }
    if (traced.size() != (c.type == NBIS_RIDGE_ENDING ? 1u : 3u)) {
      c.type = -1;  // not a clean ending or fork
      continue;
    }
    double angle = CandidateAngle(c, traced), flow;
    c.angle = FlowAt(doubled, params.blockSize, c.at.x, c.at.y, flow) ? SnapToFlow(angle, flow) : angle;
    c.angle = std::fmod(c.angle + 2 * kPi, 2 * kPi);
  }
  return candidates;
}

}  // namespace sarn::nbis::detect
