#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "kit_conversion.h"

namespace sarn::calibrate {
namespace {

MINUTIA MakeMinutia(int x, int y, int direction, double reliability, int type) {
  MINUTIA m{};
  m.x = m.ex = x;
  m.y = m.ey = y;
  m.direction = direction;
  m.reliability = reliability;
  m.type = type;
  return m;
}

std::vector<KitMinutia> Keep(std::vector<MINUTIA> list) {
  std::vector<MINUTIA*> pointers;
  for (MINUTIA& m : list) pointers.push_back(&m);
  MINUTIAE minutiae{int(list.size()), int(list.size()), pointers.data()};
  return KeepReliable(minutiae);
}

TEST(KitConversion, CompactAnglesFollowTheDetectorDirection) {
  struct Case {
    int direction;
    int angle;
  };
  for (Case c : {Case{0, 45}, Case{8, 0}, Case{16, 135}, Case{24, 90}}) {
    std::vector<KitMinutia> kept = Keep({MakeMinutia(10, 20, c.direction, 0.9, NBIS_RIDGE_ENDING)});
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].angle, c.angle) << c.direction;
  }
}

TEST(KitConversion, KeepsQualityAbove24AndMapsTypes) {
  std::vector<KitMinutia> kept = Keep({MakeMinutia(1, 1, 0, 0.25, NBIS_RIDGE_ENDING),
                                       MakeMinutia(2, 2, 0, 0.24, NBIS_RIDGE_ENDING),
                                       MakeMinutia(3, 3, 0, 0.5, NBIS_BIFURCATION)});
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].quality, 25);
  EXPECT_EQ(kept[0].type, 1);
  EXPECT_EQ(kept[1].type, 2);
}

TEST(KitConversion, AngleBytesAndTheta) {
  EXPECT_EQ(AngleByte(0), 0);
  EXPECT_EQ(AngleByte(1), 1);
  EXPECT_EQ(AngleByte(2), 3);
  EXPECT_EQ(AngleByte(45), 64);
  EXPECT_EQ(AngleByte(90), 128);
  EXPECT_EQ(AngleByte(179), 255);
  EXPECT_EQ(ThetaOfByte(255), 359);
  EXPECT_EQ(ThetaOfByte(128), 180);
  EXPECT_EQ(ThetaOfByte(64), 90);
}

TEST(KitConversion, MatcherListNeedsTenMinutiae) {
  std::vector<KitMinutia> nine(9, KitMinutia{10, 10, 1, 90, 60});
  EXPECT_FALSE(ToMatcherList(nine));
  std::vector<KitMinutia> ten(10, KitMinutia{10, 10, 1, 179, 60});
  XytList list = ToMatcherList(ten);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->nrows, 10);
  EXPECT_EQ(list->thetacol[0], -1);  // 359 enters the matcher as -1
}

}  // namespace
}  // namespace sarn::calibrate
