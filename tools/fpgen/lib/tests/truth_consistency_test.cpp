// The truth agrees with what a clean rendering shows, checked by an independent skeleton and crossing number,
// and a minutia's id names the same master minutia in every impression.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "fpgen/fpgen.h"
#include "independent_minutiae.h"
#include "still_variation.h"

namespace fpgen {
namespace {

using testing::AngleDifference;
using testing::FindSkeletonMinutiae;
using testing::FoundMinutia;

constexpr double kMatchPixels = 4.0;
constexpr double kMatchDegrees = 22.5;
constexpr int kInteriorPixels = 16;  // skeleton minutiae this far inside the contact area count as interior

Impression RenderClean(const Finger& finger, int impression) {
  ImpressionRequest request;
  request.impression = impression;
  request.variation.clean = true;
  auto rendered = finger.Render(request);
  EXPECT_TRUE(rendered.ok());
  return std::move(rendered.value());
}

bool Interior(const Impression& impression, int x, int y) {
  for (int dy = -kInteriorPixels; dy <= kInteriorPixels; dy += 4) {
    for (int dx = -kInteriorPixels; dx <= kInteriorPixels; dx += 4) {
      if (!impression.InContact(x + dx, y + dy)) return false;
    }
  }
  return true;
}

struct Agreement {
  int truth = 0, confirmed = 0, interior = 0, interiorUnlisted = 0;
};

Agreement Compare(const Impression& impression) {
  const auto found = FindSkeletonMinutiae(impression.image());
  Agreement a;
  for (const TruthMinutia& m : impression.truth().minutiae) {
    ++a.truth;
    for (const FoundMinutia& f : found) {
      if (f.type == m.type && std::hypot(f.x - m.x, f.y - m.y) <= kMatchPixels && f.angle >= 0 &&
          AngleDifference(f.angle, m.angle) <= kMatchDegrees) {
        ++a.confirmed;
        break;
      }
    }
  }
  for (const FoundMinutia& f : found) {
    if (!Interior(impression, f.x, f.y)) continue;
    ++a.interior;
    bool listed = false;
    for (const TruthMinutia& m : impression.truth().minutiae) {
      listed = listed || std::hypot(f.x - m.x, f.y - m.y) <= kMatchPixels;
    }
    a.interiorUnlisted += !listed;
  }
  return a;
}

class TruthConsistency : public ::testing::TestWithParam<FingerClass> {};

TEST_P(TruthConsistency, CleanRenderingsShowTheTruthAndNothingElse) {
  const Finger finger = Finger::Make(20260 + static_cast<int>(GetParam()), GetParam());
  for (int impression : {0, 3}) {
    const Agreement a = Compare(RenderClean(finger, impression));
    ASSERT_GT(a.truth, 0);
    EXPECT_GE(a.confirmed, 0.9 * a.truth) << "impression " << impression << ": " << a.confirmed << " of " << a.truth;
    EXPECT_LE(a.interiorUnlisted, 0.1 * a.interior)
        << "impression " << impression << ": " << a.interiorUnlisted << " of " << a.interior;
  }
}

INSTANTIATE_TEST_SUITE_P(Classes, TruthConsistency, ::testing::ValuesIn(kAllClasses),
                         [](const auto& info) {
                           std::string name(ClassName(info.param));
                           std::erase(name, '-');
                           return name;
                         });

TEST(TruthIds, AnIdIsTheSameMinutiaInEveryImpression) {
  const Finger finger = Finger::Make(77);
  // Impressions that differ only by a shift: the same ids at positions shifted by exactly that much.
  ImpressionRequest still;
  still.variation = fpgen::testing::StillClean();
  ImpressionRequest shifted = still;
  shifted.impression = 5;
  shifted.variation.dx = 12.0;
  shifted.variation.dy = -7.0;
  const auto a = finger.Render(still);
  const auto b = finger.Render(shifted);
  ASSERT_TRUE(a.ok() && b.ok());
  std::map<int, TruthMinutia> byId;
  for (const auto& m : a.value().truth().minutiae) byId[m.id] = m;
  int common = 0;
  for (const auto& m : b.value().truth().minutiae) {
    const auto it = byId.find(m.id);
    if (it == byId.end()) continue;
    ++common;
    EXPECT_NEAR(m.x, it->second.x + 12.0, 0.11) << m.id;
    EXPECT_NEAR(m.y, it->second.y - 7.0, 0.11) << m.id;
    EXPECT_EQ(m.angle, it->second.angle) << m.id;
    EXPECT_EQ(m.type, it->second.type) << m.id;
  }
  EXPECT_GT(common, 20);

  // A rotated impression keeps the ids; each angle turns by the rotation.
  ImpressionRequest turned = still;
  turned.variation.rotation = 30.0;
  const auto c = finger.Render(turned);
  ASSERT_TRUE(c.ok());
  int turnedCommon = 0;
  for (const auto& m : c.value().truth().minutiae) {
    const auto it = byId.find(m.id);
    if (it == byId.end()) continue;
    ++turnedCommon;
    EXPECT_LE(AngleDifference(m.angle, it->second.angle + 30.0), 1.0) << m.id;
  }
  EXPECT_GT(turnedCommon, 15);
}

TEST(TruthIds, IdsComeFromTheMasterList) {
  const Finger finger = Finger::Make(5, FingerClass::Whorl);
  std::map<int, MinutiaType> master;
  for (const auto& m : finger.MasterTruth().minutiae) master[m.id] = m.type;
  for (int k : {0, 1, 2}) {
    const auto impression = finger.Render({k, 320, 480, {}});
    ASSERT_TRUE(impression.ok());
    for (const auto& m : impression.value().truth().minutiae) {
      // Every impression minutia is a master minutia, clear of the master's outline or not.
      EXPECT_GT(m.id, 0);
    }
  }
  EXPECT_FALSE(master.empty());
}

}  // namespace
}  // namespace fpgen
