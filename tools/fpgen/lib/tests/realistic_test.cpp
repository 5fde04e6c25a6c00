// The realistic impression family: bounded draws, plastic skin distortion, overlap, fingers of their own period.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "fpgen/fpgen.h"

namespace fpgen {
namespace {

ImpressionRequest Realistic(int impression, int width = 320, int height = 480) {
  ImpressionRequest request{impression, width, height, {}};
  request.variation.realistic = true;
  return request;
}

std::map<int, TruthPoint> ById(const Truth& truth) {
  std::map<int, TruthPoint> points;
  for (const TruthMinutia& m : truth.minutiae) points[m.id] = {m.x, m.y};
  return points;
}

// The largest distance left between common minutiae after the best rigid motion of one list onto the other.
double RigidResidual(const Truth& a, const Truth& b, int& common) {
  const auto pa = ById(a), pb = ById(b);
  std::vector<std::pair<TruthPoint, TruthPoint>> pairs;
  for (const auto& [id, p] : pa)
    if (auto it = pb.find(id); it != pb.end()) pairs.push_back({p, it->second});
  common = static_cast<int>(pairs.size());
  if (pairs.size() < 3) return 0.0;
  double ax = 0, ay = 0, bx = 0, by = 0;
  for (const auto& [p, q] : pairs) ax += p.x, ay += p.y, bx += q.x, by += q.y;
  const double n = static_cast<double>(pairs.size());
  ax /= n, ay /= n, bx /= n, by /= n;
  double sxx = 0, sxy = 0;
  for (const auto& [p, q] : pairs) {
    const double px = p.x - ax, py = p.y - ay, qx = q.x - bx, qy = q.y - by;
    sxx += px * qx + py * qy;
    sxy += px * qy - py * qx;
  }
  const double angle = std::atan2(sxy, sxx), c = std::cos(angle), s = std::sin(angle);
  double worst = 0;
  for (const auto& [p, q] : pairs) {
    const double px = p.x - ax, py = p.y - ay;
    worst = std::max(worst, std::hypot(c * px - s * py + bx - q.x, s * px + c * py + by - q.y));
  }
  return worst;
}

TEST(Realistic, DrawsStayInTheirRangesAndEveryImpressionVaries) {
  const Finger finger = Finger::Make(21, std::nullopt, FingerStyle::Realistic);
  bool someDry = false, someWet = false, someCreased = false, firstVaried = false;
  for (int k = 0; k < 24; ++k) {
    const auto rendered = finger.Render(Realistic(k));
    ASSERT_TRUE(rendered.ok());
    const ImpressionParameters& p = rendered.value().parameters();
    EXPECT_TRUE(p.realistic);
    EXPECT_LE(std::abs(p.rotation), 20.0);
    EXPECT_LE(std::abs(p.dx), 0.22 * 320);
    EXPECT_LE(std::abs(p.dy), 0.22 * 480);
    EXPECT_GE(p.plastic, 6.0);
    EXPECT_LE(p.plastic, 15.0);
    EXPECT_GE(p.noise, 3.0);
    EXPECT_LE(p.noise, 14.0);
    EXPECT_FALSE(p.dryness > 0 && p.wetness > 0);
    someDry |= p.dryness > 0, someWet |= p.wetness > 0, someCreased |= p.creases > 0;
    firstVaried |= k == 0 && (p.rotation != 0.0 || p.dx != 0.0);
  }
  EXPECT_TRUE(someDry && someWet && someCreased && firstVaried);
}

TEST(Realistic, AGivenEffectReplacesTheDrawnOneAndChangesNoOther) {
  const Finger finger = Finger::Make(22, std::nullopt, FingerStyle::Realistic);
  struct Case {
    const char* name;
    std::optional<double> Variation::*field;
    double value;
    double ImpressionParameters::*result;
  };
  const Case cases[] = {{"plastic", &Variation::plastic, 25.0, &ImpressionParameters::plastic},
                        {"dryness", &Variation::dryness, 0.9, &ImpressionParameters::dryness},
                        {"wetness", &Variation::wetness, 0.8, &ImpressionParameters::wetness},
                        {"creases", &Variation::creases, 6.0, &ImpressionParameters::creases},
                        {"unevenness", &Variation::unevenness, 1.0, &ImpressionParameters::unevenness},
                        {"texture", &Variation::texture, 0.0, &ImpressionParameters::texture},
                        {"rotation", &Variation::rotation, -19.0, &ImpressionParameters::rotation}};
  const auto plain = finger.Render(Realistic(3));
  ASSERT_TRUE(plain.ok());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImpressionRequest request = Realistic(3);
    request.variation.*c.field = c.value;
    const auto given = finger.Render(request);
    ASSERT_TRUE(given.ok());
    const ImpressionParameters &p = plain.value().parameters(), &q = given.value().parameters();
    EXPECT_EQ(q.*c.result, c.value);
    EXPECT_EQ(q.contact, p.contact);
    EXPECT_EQ(q.noise, p.noise);
    EXPECT_EQ(q.plasticDirection, p.plasticDirection);
    EXPECT_NE(given.value().image().pixels, plain.value().image().pixels);
  }
}

TEST(Realistic, PlasticDistortionLeavesTheCentreStillAndMovesTheOuterSkin) {
  const Finger finger = Finger::Make(23, std::nullopt, FingerStyle::Realistic);
  ImpressionRequest still = Realistic(4);
  still.variation.plastic = 0.0;
  still.variation.dx = 0.0;
  still.variation.dy = 0.0;
  ImpressionRequest pushed = still;
  pushed.variation.plastic = 20.0;
  const auto a = finger.Render(still), b = finger.Render(pushed);
  ASSERT_TRUE(a.ok() && b.ok());
  const auto moved = ById(b.value().truth());
  int inner = 0, outer = 0;
  for (const TruthMinutia& m : a.value().truth().minutiae) {
    auto it = moved.find(m.id);
    if (it == moved.end()) continue;
    const double shift = std::hypot(it->second.x - m.x, it->second.y - m.y);
    const double level = a.value().ContactLevel(m.x, m.y);
    if (level < 0.3) {
      EXPECT_LT(shift, 0.2) << "minutia " << m.id;
      ++inner;
    }
    if (level > 0.8) {
      // 20 px, give or take the outer skin's small turn.
      EXPECT_GT(shift, 12.0) << "minutia " << m.id;
      EXPECT_LT(shift, 28.0) << "minutia " << m.id;
      ++outer;
    }
  }
  EXPECT_GT(inner, 0);
  EXPECT_GT(outer, 2);
}

TEST(Realistic, PairsOfOneFingerShareAThirdToAllOfTheirSkinAndAreNotRigid) {
  std::vector<double> overlaps, residuals;
  for (std::uint64_t seed : {31u, 32u, 33u, 34u}) {
    const Finger finger = Finger::Make(seed, std::nullopt, FingerStyle::Realistic);
    std::vector<Impression> impressions;
    for (int k = 0; k < 5; ++k) impressions.push_back(std::move(finger.Render(Realistic(k)).value()));
    for (int i = 0; i < 5; ++i)
      for (int j = i + 1; j < 5; ++j) {
        int common = 0;
        residuals.push_back(RigidResidual(impressions[i].truth(), impressions[j].truth(), common));
        const double larger = double(std::max(impressions[i].truth().minutiae.size(),
                                               impressions[j].truth().minutiae.size()));
        overlaps.push_back(common / larger);
      }
  }
  std::sort(overlaps.begin(), overlaps.end());
  std::sort(residuals.begin(), residuals.end());
  // Minutiae both show, over the larger list: at least a third, and a quarter of the pairs well short of all.
  EXPECT_GE(overlaps.front(), 0.35);
  EXPECT_LT(overlaps[overlaps.size() / 4], 0.8);
  // What no rigid motion explains: about 10 px in a typical pair, 20 px and more in the worst.
  const double median = residuals[residuals.size() / 2];
  EXPECT_GE(median, 7.0);
  EXPECT_LE(median, 16.0);
  EXPECT_GE(residuals.back(), 15.0);
  EXPECT_LE(residuals.back(), 35.0);
}

// Ridges crossed along the middle row of a clean full-contact impression: the finger's own period.
double MeanPeriod(const Finger& finger) {
  ImpressionRequest request{0, 320, 480, {}};
  request.variation.clean = true;
  const auto clean = finger.Render(request);
  // Crossings per pixel along x and along y are the two components of the ridges' wave vector.
  const double alongX = clean.value().RidgesAlongRow(240, 100, 219) / 120.0;
  const double alongY = clean.value().RidgesAlongColumn(160, 180, 299) / 120.0;
  return 1.0 / std::max(std::hypot(alongX, alongY), 1e-3);
}

TEST(Realistic, FingersHaveTheirOwnPeriodFromSevenToTwelvePixels) {
  double low = 1e9, high = 0;
  for (std::uint64_t seed = 40; seed < 52; ++seed) {
    const double period = MeanPeriod(Finger::Make(seed, std::nullopt, FingerStyle::Realistic));
    EXPECT_GE(period, 6.5);
    EXPECT_LE(period, 12.5);
    low = std::min(low, period), high = std::max(high, period);
  }
  EXPECT_GT(high - low, 2.0);
  const double standard = MeanPeriod(Finger::Make(40));
  EXPECT_GT(standard, 8.0);
  EXPECT_LT(standard, 10.5);
}

TEST(Realistic, TruthListsEachVisibleMinutiaOnceInsideTheContactArea) {
  const Finger finger = Finger::Make(24, std::nullopt, FingerStyle::Realistic);
  for (int k = 0; k < 4; ++k) {
    const auto rendered = finger.Render(Realistic(k, k % 2 ? 640 : 256, k % 2 ? 480 : 300));
    ASSERT_TRUE(rendered.ok());
    const Impression& impression = rendered.value();
    EXPECT_GT(impression.truth().minutiae.size(), 10u);
    std::set<int> ids;
    for (const TruthMinutia& m : impression.truth().minutiae) {
      EXPECT_TRUE(ids.insert(m.id).second) << m.id;
      EXPECT_TRUE(impression.InContact(int(std::lround(m.x)), int(std::lround(m.y)))) << m.id;
    }
  }
}

}  // namespace
}  // namespace fpgen
