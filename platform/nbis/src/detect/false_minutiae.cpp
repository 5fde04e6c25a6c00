#include "detect/false_minutiae.h"

#include <algorithm>
#include <cmath>

#include "detect/directions.h"
#include "detect/skeleton.h"

namespace sarn::nbis::detect {
namespace {

double AngleApart(double a, double b) {
  double d = std::fabs(std::fmod(a - b, 2 * kPi));
  return d > kPi ? 2 * kPi - d : d;
}

bool NearBackgroundOrEdge(const Candidate& c, const BlockMaps& maps, const lfsparms& params, int width, int height) {
  const int m = params.borderMarginPx;
  if (c.at.x < m || c.at.y < m || c.at.x >= width - m || c.at.y >= height - m) return true;
  // Every block that reaches within the margin of the candidate must be foreground.
  const int r = params.foregroundMarginPx, b = params.blockSize;
  for (int by = (c.at.y - r) / b; by <= (c.at.y + r) / b; ++by)
    for (int bx = (c.at.x - r) / b; bx <= (c.at.x + r) / b; ++bx)
      if (!maps.quality.Contains(bx, by) || maps.quality.At(bx, by) == 0) return true;
  return false;
}

bool BackgroundBlockAt(double x, double y, const BlockMaps& maps, const lfsparms& params) {
  int bx = int(std::floor(x / params.blockSize)), by = int(std::floor(y / params.blockSize));
  return !maps.quality.Contains(bx, by) || maps.quality.At(bx, by) == 0;
}

// A ridge that runs out of the contact area ends where the skin stops touching, not at a minutia: an ending whose
// ridge would carry on into the background a short way beyond it.
bool EndsAtContactEdge(const Candidate& c, const BlockMaps& maps, const lfsparms& params) {
  if (c.type != NBIS_RIDGE_ENDING) return false;
  double vx, vy;
  VectorOf(c.angle + kPi, vx, vy);
  for (int step = params.blockSize / 2; step <= params.contactEdgeReachPx; step += params.blockSize / 2)
    if (BackgroundBlockAt(c.at.x + vx * step, c.at.y + vy * step, maps, params)) return true;
  return false;
}

// Short skeleton links between candidates: islands (ending to ending), hooks (ending to fork) and lakes or
// bridges (fork to fork).
void DropShortLinks(const std::vector<Candidate>& cs, const lfsparms& params, std::vector<bool>& keep) {
  for (size_t i = 0; i < cs.size(); ++i) {
    for (const BranchEnd& b : cs[i].branches) {
      if (b.reached < 0 || size_t(b.reached) == i) continue;
      const Candidate& other = cs[b.reached];
      bool iEnding = cs[i].type == NBIS_RIDGE_ENDING, oEnding = other.type == NBIS_RIDGE_ENDING;
      int limit = iEnding && oEnding ? params.islandLengthPx
                  : iEnding || oEnding ? params.spurLengthPx
                                       : params.bridgeLengthPx;
      if (b.steps < limit) keep[i] = keep[b.reached] = false;
    }
  }
}

// Two endings facing each other across a short gap are one broken ridge; any two candidates too close are noise.
// Candidates come in raster order, so each is compared only with those a few rows below it.
void DropBreaksAndClusters(const std::vector<Candidate>& cs, const lfsparms& params, std::vector<bool>& keep) {
  const double breakAngle = params.breakAngleDeg * kPi / 180.0;
  const int reach = std::max(params.breakGapPx, params.minSeparationPx);
  for (size_t i = 0; i < cs.size(); ++i) {
    for (size_t j = i + 1; j < cs.size() && cs[j].at.y - cs[i].at.y <= reach; ++j) {
      double dx = cs[j].at.x - cs[i].at.x, dy = cs[j].at.y - cs[i].at.y;
      double d2 = dx * dx + dy * dy;
      if (d2 < double(params.minSeparationPx) * params.minSeparationPx) {
        keep[i] = keep[j] = false;
        continue;
      }
      if (cs[i].type != NBIS_RIDGE_ENDING || cs[j].type != NBIS_RIDGE_ENDING) continue;
      if (d2 >= double(params.breakGapPx) * params.breakGapPx) continue;
      double towardsJ = ClockwiseFromUp(dx, dy);
      bool facing = AngleApart(cs[i].angle, cs[j].angle + kPi) < breakAngle &&
                    AngleApart(cs[i].angle + kPi, towardsJ) < breakAngle;
      if (facing) keep[i] = keep[j] = false;
    }
  }
}

}  // namespace

std::vector<bool> KeepTrueMinutiae(const std::vector<Candidate>& cs, const BlockMaps& maps, const lfsparms& params,
                                   int width, int height) {
  std::vector<bool> keep(cs.size(), true);
  for (size_t i = 0; i < cs.size(); ++i)
    if (cs[i].type < 0 || NearBackgroundOrEdge(cs[i], maps, params, width, height) ||
        EndsAtContactEdge(cs[i], maps, params))
      keep[i] = false;
  std::vector<bool> structural(cs.size(), true);
  DropShortLinks(cs, params, structural);
  DropBreaksAndClusters(cs, params, structural);
  for (size_t i = 0; i < cs.size(); ++i) keep[i] = keep[i] && structural[i];
  return keep;
}

}  // namespace sarn::nbis::detect
