// The matcher against what skin does between two impressions: every minutia moved a little, the skin warped
// smoothly, part of the area missing and spurious minutiae added. Templates are the generator's true minutiae.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "XytFixtures.h"
#include "fpgen/fpgen.h"
#include "nbis/bozorth_pairings.h"
#include "nbis/nbis.h"

namespace sarn::nbis::testing {
namespace {

constexpr int kMaxTemplatePoints = 60;

std::vector<XytPoint> Template(uint64_t seed) {
  const fpgen::Finger finger = fpgen::Finger::Make(seed);
  const auto impression = finger.Render({0, 320, 480, {}});
  std::vector<XytPoint> points;
  for (const fpgen::TruthMinutia& m : impression.value().truth().minutiae) {
    if (static_cast<int>(points.size()) == kMaxTemplatePoints) break;
    points.push_back(XytPoint{static_cast<int>(std::lround(m.x)), static_cast<int>(std::lround(m.y)),
                              m.angle > 180 ? m.angle - 360 : m.angle});
  }
  return points;
}

// Each point moved in a random direction by up to `pixels`.
std::vector<XytPoint> Jittered(std::vector<XytPoint> points, int pixels, uint64_t seed) {
  TestRandom random(seed);
  for (XytPoint& p : points) {
    const double angle = random.Uniform(0, 359) * std::acos(-1.0) / 180.0;
    const double length = pixels * std::sqrt(random.Uniform(0, 1000) / 1000.0);
    p.x += static_cast<int>(std::lround(length * std::cos(angle)));
    p.y += static_cast<int>(std::lround(length * std::sin(angle)));
  }
  return points;
}

// A smooth warp: still at the centre of the points, growing to `edgePixels` at the farthest of them, the outer
// part shifted one way and turned a little, as skin pressed sideways does; directions turn with it.
std::vector<XytPoint> Warped(std::vector<XytPoint> points, double edgePixels) {
  double cx = 0, cy = 0;
  for (const XytPoint& p : points) cx += p.x, cy += p.y;
  cx /= points.size(), cy /= points.size();
  double farthest = 1;
  for (const XytPoint& p : points) farthest = std::max(farthest, std::hypot(p.x - cx, p.y - cy));
  for (XytPoint& p : points) {
    const double r = std::hypot(p.x - cx, p.y - cy) / farthest;
    const double grow = r * r;
    const double turn = 0.05 * grow;  // radians at the edge
    const double ox = p.x - cx, oy = p.y - cy;
    const double dx = edgePixels * 0.8 * grow + (std::cos(turn) - 1) * ox - std::sin(turn) * oy;
    const double dy = edgePixels * 0.6 * grow + std::sin(turn) * ox + (std::cos(turn) - 1) * oy;
    p.x += static_cast<int>(std::lround(dx));
    p.y += static_cast<int>(std::lround(dy));
    p.theta -= static_cast<int>(std::lround(turn * 180.0 / std::acos(-1.0)));  // y down: a turn on screen
  }
  return points;
}

// The 30 % of the points farthest to the right taken away, and as many spurious ones added at random.
std::vector<XytPoint> CroppedWithSpurious(std::vector<XytPoint> points, uint64_t seed) {
  const size_t removed = points.size() * 3 / 10;
  std::sort(points.begin(), points.end(), [](const XytPoint& a, const XytPoint& b) { return a.x < b.x; });
  points.resize(points.size() - removed);
  for (const XytPoint& p : RandomPoints(seed, static_cast<int>(removed))) points.push_back(p);
  return points;
}

struct DistortionCase {
  const char* name;
  std::vector<XytPoint> (*distort)(const std::vector<XytPoint>&, uint64_t);
  int minimumSharePercent;  // of the undisturbed self-score
  int minimumScore;
};

const DistortionCase kCases[] = {
    {"moved by up to 4 px", [](const std::vector<XytPoint>& p, uint64_t s) { return Jittered(p, 4, s); }, 75, 35},
    {"moved by up to 8 px", [](const std::vector<XytPoint>& p, uint64_t s) { return Jittered(p, 8, s); }, 50, 35},
    {"warped by 20 px at the edge", [](const std::vector<XytPoint>& p, uint64_t) { return Warped(p, 20); }, 0, 35},
    {"30 % cut away, 30 % spurious", [](const std::vector<XytPoint>& p, uint64_t s) { return CroppedWithSpurious(p, s); },
     0, 35},
};

class BozorthDistortion : public ::testing::TestWithParam<uint64_t> {};

TEST_P(BozorthDistortion, GenuineTemplatesSurviveSkinDistortion) {
  ScopedSetting reading(m1_xyt, 1);
  const std::vector<XytPoint> points = Template(GetParam());
  ASSERT_GE(points.size(), 30u);
  xyt_struct probe = ToXyt(points);
  const int self = FreshScore(probe, probe);
  for (const DistortionCase& c : kCases) {
    SCOPED_TRACE(c.name);
    for (uint64_t trial = 0; trial < 3; ++trial) {
      xyt_struct distorted = ToXyt(c.distort(points, GetParam() * 10 + trial));
      const int score = FreshScore(probe, distorted);
      EXPECT_GE(score, c.minimumScore) << "self " << self;
      EXPECT_GE(score * 100, self * c.minimumSharePercent) << "score " << score << ", self " << self;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fingers, BozorthDistortion, ::testing::Values(3u, 8u, 15u, 27u));

TEST(BozorthPairings, TheCountedCorrespondencesComeWithTheSameScore) {
  ScopedSetting reading(m1_xyt, 1);
  const std::vector<XytPoint> points = Template(8);
  xyt_struct probe = ToXyt(points);
  // The same minutiae in the same order, turned and shifted: each pairs with itself.
  xyt_struct moved = ToXyt(Moved(points, 12, 15, -10, /*yDown=*/true));
  std::vector<nbis::MinutiaPairing> pairings;
  const int score = nbis::CompareWithPairings(probe, moved, pairings);
  EXPECT_EQ(score, FreshScore(probe, moved));
  ASSERT_GE(pairings.size(), points.size() * 8 / 10);
  for (const nbis::MinutiaPairing& p : pairings) EXPECT_EQ(p.probe, p.gallery);
  // Another finger: a low score, and no more pairings than it counted.
  xyt_struct other = ToXyt(Template(9));
  const int impostor = nbis::CompareWithPairings(probe, other, pairings);
  EXPECT_EQ(impostor, FreshScore(probe, other));
  EXPECT_LT(impostor, 35);
  if (impostor == 0) {
    EXPECT_TRUE(pairings.empty());
  }
  // A refused list gives the entry point's failure code and no pairings.
  xyt_struct bad = probe;
  bad.nrows = MAX_BOZORTH_MINUTIAE + 1;
  EXPECT_EQ(nbis::CompareWithPairings(bad, moved, pairings), bz_match_score(0, &bad, &moved));
  EXPECT_TRUE(pairings.empty());
}

}  // namespace
}  // namespace sarn::nbis::testing
