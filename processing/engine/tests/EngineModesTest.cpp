// The tuned modes: what each one sets, what it leaves alone, and the score table of every mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/EngineContext.h"
#include "engine/EngineStatus.h"

namespace sarn::engine {
namespace {

using Values = std::map<int32_t, int32_t>;

// Mode 0 values of every id a mode may write.
const Values kModeZero = {
    {10000, 120}, {10001, 1},    {10002, 3},   {10003, 3},   {10004, 5},   {10005, 7},   {10006, 130},
    {10007, 115}, {10008, 19},   {10009, 17},  {10010, 196}, {10011, 207}, {10012, 2},   {10013, 30},
    {10014, 20},  {10015, 0},    {10016, 4},   {10017, 12},  {10018, 1},   {10019, 1},   {10020, 1024},
    {10022, 1},   {10023, 64},   {10024, 0},   {10026, 4},   {10027, 128}, {10028, 16},  {10029, 16},
    {10030, 12},  {10031, 12},   {10032, 12},  {10033, 12},  {10034, 0},   {10035, 0},   {10036, 0},
    {10037, 0},   {10038, 16},   {20000, 13},  {20001, 9},   {20005, 50},  {20006, 150}, {20007, 30},
    {20008, 900}, {20009, 40},   {20010, 30},  {20011, 900}, {20012, 100}, {20013, 200}, {20016, 1},
    {20019, 0},   {20020, 1},
};

struct ModeCase {
  int32_t mode;
  Values differences;
  bool keepsBinarizeChoice;  // 10001 and 10002 left as they were
  int32_t scores[6][2];      // budget 0 levels 0..2, budget 256 levels 0..2
};

const ModeCase kModes[] = {
    {0, {}, false, {{929, 2898}, {880, 1362}, {535, 1360}, {788, 2361}, {764, -57}, {461, 32}}},
    {100, {}, false, {{1015, 3821}, {971, 2197}, {578, 1792}, {1000, 0}, {955, -3075}, {573, -3092}}},
    {200,
     {{10006, 145}, {10010, 185}, {10026, 6}, {10030, 24}, {10033, 20}, {10034, 1}, {10035, 1}, {20000, 12},
      {20005, 20}},
     true,
     {{2200, -6318}, {2006, -8725}, {1153, -5571}, {1492, -5578}, {1249, -7476}, {750, -4592}}},
    {300,
     {{10000, 110}, {10006, 102}, {10007, 92}, {20000, 14}, {20001, 10}, {20005, 10}, {20006, 300}, {20012, 50},
      {20013, 100}},
     false,
     {{2391, -1822}, {2394, -6096}, {1317, -3111}, {2069, -6435}, {1714, -7682}, {903, -2123}}},
    {400,
     {{10006, 145}, {10007, 110}, {10034, 1}, {10035, 1}, {20000, 12}, {20005, 20}},
     true,
     {{1640, -793}, {1428, -1627}, {876, -1178}, {1122, -744}, {978, -3189}, {636, -2218}}},
    {500,
     {{10010, 180}, {20000, 12}, {20005, 20}, {20006, 200}},
     false,
     {{1470, 572}, {1332, -315}, {857, -890}, {1153, 262}, {1045, -1938}, {686, -2762}}},
    {600,
     {{10000, 90}, {10006, 147}, {10007, 125}, {10008, 17}, {10018, 0}, {20003, 650}, {20004, 1300}, {20005, 35},
      {20006, 300}, {20007, 34}, {20008, 1156}, {20009, 45}},
     false,
     {{1475, 894}, {1365, -1052}, {903, -1894}, {1151, -2015}, {1027, -4866}, {694, -5109}}},
    {700,
     {{10006, 147}, {10007, 126}, {10010, 185}, {10026, 16}, {10027, 16}, {20005, 25}, {20006, 220}, {20007, 34},
      {20008, 1156}, {20009, 45}, {20012, 300}, {20013, 600}, {20019, 1}},
     false,
     {{739, 894}, {629, -714}, {419, -1819}, {977, -2462}, {782, -4637}, {569, -5802}}},
    {800, {}, false, {{929, 2898}, {880, 1362}, {535, 1360}, {788, 2361}, {764, -57}, {461, 32}}},
    {810, {}, false, {{929, 2898}, {880, 1362}, {535, 1360}, {788, 2361}, {764, -57}, {461, 32}}},
    {900,
     {{10010, 130}, {10030, 20}, {10031, 20}, {10032, 20}, {10037, 1}, {20000, 16}, {20005, 20}, {20012, 130},
      {20013, 260}},
     false,
     {{578, 4669}, {553, 2698}, {406, -1609}, {642, -750}, {585, -4490}, {391, -5905}}},
    {1000,
     {{10030, 16}, {10031, 16}, {10033, 16}, {20000, 14}, {20005, 20}, {20012, 70}, {20013, 140}},
     false,
     {{1911, -3207}, {1766, -5212}, {1047, -4266}, {1541, -3387}, {1384, -6392}, {826, -4858}}},
    {1100,
     {{10036, 1}, {20005, 20}},
     false,
     {{1514, -528}, {1378, -2507}, {783, -1512}, {1095, -729}, {933, -3172}, {644, -5583}}},
    {1200, {}, false, {{929, 2898}, {880, 1362}, {535, 1360}, {788, 2361}, {764, -57}, {461, 32}}},
};

// A value no mode writes for the id, still accepted by its store rule.
int32_t DirtyValue(int32_t id) {
  if (id == 10002) return 1;
  if (id >= 10000 && id <= 10014 && id != 10001 && id != 10003 && id != 10004 && id != 10005 && id != 10012) {
    return 201;
  }
  return 777;
}

// Leaves every parameter of the global context at a value that no mode writes (budget 256, level 1).
void Dirty() {
  ASSERT_EQ(EngineSetParameter(220, 256, nullptr), 0);
  ASSERT_EQ(EngineSetParameter(210, 1, nullptr), 0);
  ASSERT_EQ(EngineSetParameter(110, 2, nullptr), 0);
  for (const auto& [id, value] : Snapshot(nullptr)) {
    if (id >= 10000) {
      ASSERT_EQ(EngineSetParameter(id, DirtyValue(id), nullptr), 0) << id;
    }
  }
  for (int32_t id : {200, 201, 300}) ASSERT_EQ(EngineSetParameter(id, 99, nullptr), 0);
}

TEST(EngineModes, EachModeSetsItsValuesAndLeavesTheRestAlone) {
  for (const ModeCase& mode : kModes) {
    SCOPED_TRACE("mode " + std::to_string(mode.mode));
    StartedEngine engine;
    Dirty();
    const Values dirty = Snapshot(nullptr);
    ASSERT_EQ(EngineSetParameter(1000, mode.mode, nullptr), 0);

    Values expected = dirty;
    for (const auto& [id, value] : kModeZero) {
      if (!(mode.keepsBinarizeChoice && (id == 10001 || id == 10002))) expected[id] = value;
    }
    for (const auto& [id, value] : mode.differences) expected[id] = value;
    expected[1000] = mode.mode;
    expected[20021] = mode.scores[4][0];
    expected[20022] = mode.scores[4][1];
    const Values actual = Snapshot(nullptr);
    for (const auto& [id, value] : expected) EXPECT_EQ(actual.at(id), value) << "id " << id;
  }
}

TEST(EngineModes, EveryCellOfTheScoreTable) {
  StartedEngine engine;
  for (const ModeCase& mode : kModes) {
    ASSERT_EQ(EngineSetParameter(1000, mode.mode, nullptr), 0);
    for (int cell = 0; cell < 6; ++cell) {
      ASSERT_EQ(EngineSetParameter(220, cell < 3 ? 0 : 256, nullptr), 0);
      ASSERT_EQ(EngineSetParameter(210, cell % 3, nullptr), 0);
      EXPECT_EQ(ReadValue(20021, nullptr), mode.scores[cell][0]) << "mode " << mode.mode << " cell " << cell;
      EXPECT_EQ(ReadValue(20022, nullptr), mode.scores[cell][1]) << "mode " << mode.mode << " cell " << cell;
    }
  }
}

TEST(EngineModes, ModeSixHundredBudgetsAreRestoredByThePairBudget) {
  StartedEngine engine;
  ASSERT_EQ(EngineSetParameter(1000, 600, nullptr), 0);
  EXPECT_EQ(ReadValue(20003, nullptr), 650);
  EXPECT_EQ(ReadValue(20004, nullptr), 1300);
  ASSERT_EQ(EngineSetParameter(220, 0, nullptr), 0);
  EXPECT_EQ(ReadValue(20003, nullptr), 700);
  EXPECT_EQ(ReadValue(20004, nullptr), 1400);
}

TEST(EngineModes, LevelOneInModeThreeHundredWithTheSmallBudget) {
  StartedEngine engine;
  ASSERT_EQ(EngineSetParameter(1000, 300, nullptr), 0);
  ASSERT_EQ(EngineSetParameter(220, 256, nullptr), 0);
  ASSERT_EQ(EngineSetParameter(210, 1, nullptr), 0);
  EXPECT_EQ(ReadValue(20021, nullptr), 1714);
  EXPECT_EQ(ReadValue(20022, nullptr), -7682);
}

TEST(EngineModes, AnUnknownModeChangesNothing) {
  StartedEngine engine;
  ASSERT_EQ(EngineSetParameter(1000, 600, nullptr), 0);
  ExpectRefusedWithNothingChanged(1000, {1300, -1, 1, 150, 1201, 820});
}

}  // namespace
}  // namespace sarn::engine
