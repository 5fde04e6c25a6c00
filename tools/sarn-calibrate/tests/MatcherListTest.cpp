#include <gtest/gtest.h>

#include <vector>

#include "pipeline.h"

namespace sarn::calibrate {
namespace {

core::Minutia TemplateMinutia(int compactAngle) {
  return {10, 10, core::MinutiaKind::kRidgeEnding, core::MinutiaAngle::FromCompactUnits(compactAngle), 0.6};
}

TEST(MatcherList, NeedsTenMinutiae) {
  std::vector<core::Minutia> nine(9, TemplateMinutia(90));
  EXPECT_FALSE(ToMatcherList(nine));
  std::vector<core::Minutia> ten(10, TemplateMinutia(179));
  XytList list = ToMatcherList(ten);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->nrows, 10);
  EXPECT_EQ(list->thetacol[0], -1);  // 359 enters the matcher as -1
}

TEST(MatcherList, ADetectorListKeepsTheMinutiaeATemplateKeeps) {
  std::vector<MINUTIA> list(12, MINUTIA{});
  std::vector<MINUTIA*> pointers;
  for (std::size_t i = 0; i < list.size(); ++i) {
    list[i].x = list[i].ex = 10 + int(i) * 7;
    list[i].y = list[i].ey = 20;
    list[i].direction = 8;
    list[i].reliability = i < 10 ? 0.25 : 0.24;  // the last two are dropped
    list[i].type = NBIS_RIDGE_ENDING;
    pointers.push_back(&list[i]);
  }
  MINUTIAE minutiae{int(list.size()), int(list.size()), pointers.data()};
  XytList kept = MatcherList(minutiae);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->nrows, 10);
  EXPECT_EQ(kept->thetacol[0], 0);  // direction 8 points along +x
  pointers.resize(11);
  list[1].reliability = 0.2;
  minutiae = MINUTIAE{11, 11, pointers.data()};
  EXPECT_FALSE(MatcherList(minutiae));  // nine remain
}

}  // namespace
}  // namespace sarn::calibrate
