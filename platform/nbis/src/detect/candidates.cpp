#include "detect/candidates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "core/RowBands.h"
#include "detect/directions.h"

namespace sarn::nbis::detect {
namespace {

// Rows of the skeleton, and candidates, a band works on at least.
constexpr int kScanBandRows = 16;
constexpr int kTraceBandCandidates = 8;

// The candidate a skeleton pixel with this neighbour mask is: an ending (one neighbour, or two side by side), a
// bifurcation (three runs of neighbours), or none.
constexpr int kNoCandidate = -1;
constexpr std::array<int, 256> kCandidateTypes = [] {
  std::array<int, 256> types{};
  for (int mask = 0; mask < 256; ++mask) {
    if (kRunCounts[mask] == 1 && kNeighbourCounts[mask] <= 2) types[mask] = NBIS_RIDGE_ENDING;
    else if (kRunCounts[mask] == 3) types[mask] = NBIS_BIFURCATION;
    else types[mask] = kNoCandidate;
  }
  return types;
}();

// Whether the next kSkipBytes pixels from p are all off the skeleton.
constexpr int kSkipBytes = 8;
bool SkeletonFree(const uint8_t* p) {
  uint64_t eight;
  std::memcpy(&eight, p, sizeof eight);
  return eight == 0;
}

double AngleBetween(double a, double b) {
  double d = std::fabs(std::fmod(a - b, 2 * kPi));
  return d > kPi ? 2 * kPi - d : d;
}

// The sense of the block's ridge flow nearest to the traced direction.
double SnapToFlow(double traced, double flow) {
  return AngleBetween(traced, flow) <= AngleBetween(traced, flow + kPi) ? flow : flow + kPi;
}

// The ridge flow at a pixel, blended from the four nearest block centres in doubled angles; blocks without
// ridge flow take no part. Returns false where none of them carries flow.
bool FlowAt(const BlockMaps& maps, int blockSize, int x, int y, double& flow) {
  double fx = (x + 0.5) / blockSize - 0.5, fy = (y + 0.5) / blockSize - 0.5;
  int bx0 = int(std::floor(fx)), by0 = int(std::floor(fy));
  double tx = fx - bx0, ty = fy - by0;
  double c = 0, s = 0;
  for (int dy = 0; dy <= 1; ++dy)
    for (int dx = 0; dx <= 1; ++dx) {
      int bx = bx0 + dx, by = by0 + dy;
      if (!maps.flow.Contains(bx, by)) continue;
      double w = (dx ? tx : 1 - tx) * (dy ? ty : 1 - ty);
      // The block's flow as a doubled-angle unit vector, zero where it carries none.
      const bool carries = maps.direction.At(bx, by) >= 0;
      const double doubled = 2 * maps.flow.At(bx, by);
      c += w * (carries ? std::cos(doubled) : 0.0);
      s += w * (carries ? std::sin(doubled) : 0.0);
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

// Every ending and bifurcation among the skeleton's pixels, in raster order, and the grid of their indices.
std::vector<Candidate> ScanSkeleton(const Grid<uint8_t>& skeleton, Grid<int>& index) {
  std::vector<std::vector<Candidate>> rows(size_t(skeleton.height));
  core::ForEachRowBand(skeleton.height, kScanBandRows, [&](int first, int end) {
    for (int y = std::max(first, 1); y < std::min(end, skeleton.height - 1); ++y) {
      const uint8_t* row = &skeleton.cells[size_t(y) * skeleton.width];
      for (int x = 1; x + 1 < skeleton.width; ++x) {
        if (x + kSkipBytes < skeleton.width && SkeletonFree(row + x)) {  // most of a skeleton row is empty
          x += kSkipBytes - 1;
          continue;
        }
        if (!row[x]) continue;
        const int type = kCandidateTypes[size_t(InteriorNeighbourMask(row + x, skeleton.width))];
        if (type != kNoCandidate) rows[size_t(y)].push_back(Candidate{Pixel{x, y}, type, 0, {}});
      }
    }
  });
  std::vector<Candidate> candidates;
  for (std::vector<Candidate>& row : rows)
    for (Candidate& c : row) {
      index.At(c.at.x, c.at.y) = int(candidates.size());
      candidates.push_back(std::move(c));
    }
  return candidates;
}

// Walks the candidate's branches, and sets its direction from them and the ridge flow.
void TraceBranches(const Grid<uint8_t>& skeleton, const Grid<int>& index, const BlockMaps& maps,
                   const lfsparms& params, int reach, Candidate& c) {
  std::vector<Pixel> starts = BranchStarts(skeleton, c.at);
  std::vector<Pixel> traced;
  for (const Pixel& s : starts) {
    const auto [near, far] = WalkSkeleton(skeleton, index, c.at, s, {params.directionTraceSteps, reach});
    traced.push_back(near.end);
    c.branches.push_back(BranchEnd{far.hitStop ? index.At(far.end.x, far.end.y) : -1, far.steps});
  }
  if (traced.size() != (c.type == NBIS_RIDGE_ENDING ? 1u : 3u)) {
    c.type = -1;  // not a clean ending or fork
    return;
  }
  double angle = CandidateAngle(c, traced), flow;
  c.angle = FlowAt(maps, params.blockSize, c.at.x, c.at.y, flow) ? SnapToFlow(angle, flow) : angle;
  c.angle = std::fmod(c.angle + 2 * kPi, 2 * kPi);
}

}  // namespace

std::vector<Candidate> FindCandidates(const Grid<uint8_t>& skeleton, const BlockMaps& maps, const lfsparms& params,
                                      int reach) {
  Grid<int> index(skeleton.width, skeleton.height, -1);
  std::vector<Candidate> candidates = ScanSkeleton(skeleton, index);
  core::ForEachRowBand(int(candidates.size()), kTraceBandCandidates, [&](int first, int end) {
    for (int i = first; i < end; ++i) TraceBranches(skeleton, index, maps, params, reach, candidates[size_t(i)]);
  });
  return candidates;
}

}  // namespace sarn::nbis::detect
