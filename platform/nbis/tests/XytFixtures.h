// Builders of matcher lists for the tests: random minutiae sets and their rigid motions.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "nbis/nbis.h"

namespace sarn::nbis::testing {

struct XytPoint {
  int x = 0;
  int y = 0;
  int theta = 0;
};

// A small deterministic generator, the same on every platform.
class TestRandom {
 public:
  explicit TestRandom(uint64_t seed) : state_(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
  uint32_t Next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(state_ >> 33);
  }
  int Uniform(int low, int high) { return low + static_cast<int>(Next() % static_cast<uint32_t>(high - low + 1)); }

 private:
  uint64_t state_;
};

// count points spread over a width x height area, no two closer than 8 pixels, with random directions.
inline std::vector<XytPoint> RandomPoints(uint64_t seed, int count, int width = 320, int height = 480) {
  TestRandom random(seed);
  std::vector<XytPoint> points;
  while (static_cast<int>(points.size()) < count) {
    XytPoint p{random.Uniform(20, width - 20), random.Uniform(20, height - 20), random.Uniform(-179, 180)};
    bool crowded = false;
    for (const XytPoint& q : points)
      if ((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) < 64) crowded = true;
    if (!crowded) points.push_back(p);
  }
  return points;
}

// The points turned by degrees about (cx, cy) and shifted; yDown chooses the reading (y down with angles
// counter-clockwise as seen, or y up).
inline std::vector<XytPoint> Moved(const std::vector<XytPoint>& points, double degrees, int shiftX, int shiftY,
                                   bool yDown, double cx = 160, double cy = 240) {
  const double radians = degrees * std::acos(-1.0) / 180.0;
  const double c = std::cos(radians), s = std::sin(radians);
  const double flip = yDown ? -1.0 : 1.0;
  std::vector<XytPoint> out;
  for (const XytPoint& p : points) {
    double x = p.x - cx, y = flip * (p.y - cy);
    double rx = x * c - y * s, ry = x * s + y * c;
    int theta = static_cast<int>(std::lround(p.theta + degrees));
    theta = ((theta % 360) + 360) % 360;
    if (theta > 180) theta -= 360;
    out.push_back(XytPoint{static_cast<int>(std::lround(cx + rx)) + shiftX,
                           static_cast<int>(std::lround(cy + flip * ry)) + shiftY, theta});
  }
  return out;
}

inline xyt_struct ToXyt(const std::vector<XytPoint>& points) {
  xyt_struct list{};
  list.nrows = static_cast<int>(points.size());
  for (size_t i = 0; i < points.size() && i < MAX_BOZORTH_MINUTIAE; ++i) {
    list.xcol[i] = points[i].x;
    list.ycol[i] = points[i].y;
    list.thetacol[i] = points[i].theta;
  }
  return list;
}

// Score of probe against gallery with a fresh set-up.
inline int FreshScore(xyt_struct& probe, xyt_struct& gallery) {
  int length = bozorth_probe_init(&probe);
  return length < 0 ? length : bz_match_score(length, &probe, &gallery);
}

// Restores a matcher setting when the test ends.
class ScopedSetting {
 public:
  ScopedSetting(int& setting, int value) : setting_(setting), saved_(setting) { setting_ = value; }
  ~ScopedSetting() { setting_ = saved_; }
  ScopedSetting(const ScopedSetting&) = delete;
  ScopedSetting& operator=(const ScopedSetting&) = delete;

 private:
  int& setting_;
  int saved_;
};

}  // namespace sarn::nbis::testing
