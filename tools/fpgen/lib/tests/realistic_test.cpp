// The realistic impression family: bounded draws, plastic skin distortion, overlap, fingers of their own period.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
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
  bool someDry = false, someWet = false, someCreased = false, someLight = false, someHeavy = false;
  bool firstVaried = false;
  for (int k = 0; k < 24; ++k) {
    const auto rendered = finger.Render(Realistic(k));
    ASSERT_TRUE(rendered.ok());
    const ImpressionParameters& p = rendered.value().parameters();
    EXPECT_TRUE(p.realistic);
    EXPECT_LE(std::abs(p.rotation), 20.0);
    EXPECT_LE(std::abs(p.dx), 0.15 * 320);
    EXPECT_GE(p.dy, -0.05 * 480);
    EXPECT_LE(p.dy, 0.24 * 480);
    EXPECT_LE(std::abs(p.pressure), 0.6);
    EXPECT_GE(p.plastic, 6.0);
    EXPECT_LE(p.plastic, 15.0);
    EXPECT_GE(p.noise, 3.0);
    EXPECT_LE(p.noise, 14.0);
    EXPECT_FALSE(p.dryness > 0 && p.wetness > 0);
    someDry |= p.dryness > 0, someWet |= p.wetness > 0, someCreased |= p.creases > 0;
    someLight |= p.pressure < -0.3, someHeavy |= p.pressure > 0.3;
    firstVaried |= k == 0 && (p.rotation != 0.0 || p.dx != 0.0);
  }
  EXPECT_TRUE(someDry && someWet && someCreased && someLight && someHeavy && firstVaried);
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
                        {"pressure", &Variation::pressure, -0.9, &ImpressionParameters::pressure},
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

// Contact pixels, the share of them dark (ink), and the mean grey where the master has ridge.
struct Inking {
  int contact = 0;
  double darkShare = 0, ridgeGrey = 0;
};

Inking MeasureInking(const Impression& impression) {
  const GreyImage& image = impression.image();
  Inking inking;
  int dark = 0, ridge = 0;
  double ridgeSum = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      if (!impression.InContact(x, y)) continue;
      ++inking.contact;
      const int grey = image.pixels[image.index(x, y)];
      dark += grey < 135;
      if (impression.RidgeAt(x, y)) ++ridge, ridgeSum += grey;
    }
  inking.darkShare = double(dark) / std::max(inking.contact, 1);
  inking.ridgeGrey = ridgeSum / std::max(ridge, 1);
  return inking;
}

TEST(Realistic, HeavierPressureInksWiderDarkerRidgesOverALargerContact) {
  const Finger finger = Finger::Make(25, std::nullopt, FingerStyle::Realistic);
  std::vector<Inking> inkings;
  for (double pressure : {-0.9, 0.0, 0.9}) {
    ImpressionRequest request = Realistic(2);
    request.variation.pressure = pressure;
    request.variation.contact = 0.8;
    request.variation.dryness = 0.0;
    request.variation.wetness = 0.0;
    request.variation.unevenness = 0.0;
    const auto rendered = finger.Render(request);
    ASSERT_TRUE(rendered.ok());
    inkings.push_back(MeasureInking(rendered.value()));
  }
  for (std::size_t i = 1; i < inkings.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT(inkings[i].contact, inkings[i - 1].contact * 1.03);
    EXPECT_GT(inkings[i].darkShare, inkings[i - 1].darkShare + 0.05);
    EXPECT_LT(inkings[i].ridgeGrey, inkings[i - 1].ridgeGrey - 10.0);
  }
  // Bounded: light pressure still shows ridges, heavy pressure still leaves valleys.
  EXPECT_GT(inkings.front().darkShare, 0.15);
  EXPECT_LT(inkings.back().darkShare, 0.85);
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
  constexpr int kImpressions = 6;
  std::vector<double> overlaps, residuals;
  for (std::uint64_t seed = 31; seed < 41; ++seed) {
    const Finger finger = Finger::Make(seed, std::nullopt, FingerStyle::Realistic);
    std::vector<Impression> impressions;
    for (int k = 0; k < kImpressions; ++k) impressions.push_back(std::move(finger.Render(Realistic(k)).value()));
    for (int i = 0; i < kImpressions; ++i)
      for (int j = i + 1; j < kImpressions; ++j) {
        int common = 0;
        residuals.push_back(RigidResidual(impressions[i].truth(), impressions[j].truth(), common));
        const double larger = double(std::max(impressions[i].truth().minutiae.size(),
                                               impressions[j].truth().minutiae.size()));
        overlaps.push_back(common / larger);
      }
  }
  std::sort(overlaps.begin(), overlaps.end());
  std::sort(residuals.begin(), residuals.end());
  const auto share = [&](double quantile) { return overlaps[std::size_t(quantile * (overlaps.size() - 1))]; };
  // Minutiae both show, over the larger list: never less than a third, now and then hardly more, mostly most.
  EXPECT_GE(overlaps.front(), 1.0 / 3.0);
  EXPECT_LE(overlaps.front(), 0.42);
  EXPECT_LT(share(0.05), 0.55);
  EXPECT_GT(share(0.5), 0.7);
  EXPECT_GT(share(0.75), 0.85);
  // What no rigid motion explains: about 10 px in a typical pair, 20 px and more in the worst.
  const double median = residuals[residuals.size() / 2];
  EXPECT_GE(median, 7.0);
  EXPECT_LE(median, 16.0);
  EXPECT_GE(residuals.back(), 15.0);
  EXPECT_LE(residuals.back(), 35.0);
  std::printf("overlap over %zu pairs: lowest %.2f, quartiles %.2f %.2f %.2f; rigid residual median %.1f px, "
              "worst %.1f px\n",
              overlaps.size(), overlaps.front(), share(0.25), share(0.5), share(0.75), median, residuals.back());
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

TEST(Realistic, TruthListsEachVisibleMasterMinutiaOnceInsideTheContactArea) {
  const Finger finger = Finger::Make(24, std::nullopt, FingerStyle::Realistic);
  std::set<int> master;
  for (const TruthMinutia& m : finger.MasterTruth().minutiae) master.insert(m.id);
  // Shifted up, the contact area reaches the master's lower edge, where the master lists no minutia.
  for (int k = 0; k < 6; ++k) {
    ImpressionRequest request = Realistic(k, k % 2 ? 640 : 256, k % 2 ? 480 : 300);
    if (k >= 4) request.variation.dy = -0.2 * request.height;
    const auto rendered = finger.Render(request);
    ASSERT_TRUE(rendered.ok());
    const Impression& impression = rendered.value();
    EXPECT_GT(impression.truth().minutiae.size(), 10u);
    std::set<int> ids;
    for (const TruthMinutia& m : impression.truth().minutiae) {
      EXPECT_TRUE(ids.insert(m.id).second) << m.id;
      EXPECT_TRUE(master.count(m.id)) << m.id;
      EXPECT_TRUE(impression.InContact(int(std::lround(m.x)), int(std::lround(m.y)))) << m.id;
    }
  }
}

}  // namespace
}  // namespace fpgen
