// Every numbered parameter: default, store rule and type code, the general parameters' rules and the refusals.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/EngineContext.h"
#include "engine/EngineLifecycle.h"
#include "engine/EngineMatch.h"
#include "engine/EngineStatus.h"
#include "engine/EngineTesting.h"

namespace sarn::engine {
namespace {

enum class Rule { Byte, Int, UpToThree, Flag, Raw, Positive };

struct Expected {
  int32_t id;
  int32_t defaultValue;
  Rule rule;
};

// The parameters' defaults and store rules as the engine documents them.
const Expected kTuning[] = {
    {10000, 120, Rule::Byte}, {10001, 1, Rule::Flag},    {10002, 3, Rule::UpToThree}, {10003, 3, Rule::Int},
    {10004, 5, Rule::Int},    {10005, 7, Rule::Int},     {10006, 130, Rule::Byte},    {10007, 115, Rule::Byte},
    {10008, 19, Rule::Byte},  {10009, 17, Rule::Byte},   {10010, 196, Rule::Byte},    {10011, 207, Rule::Byte},
    {10012, 2, Rule::Int},    {10013, 30, Rule::Byte},   {10014, 20, Rule::Byte},     {10015, 0, Rule::Int},
    {10016, 4, Rule::Int},    {10017, 12, Rule::Int},    {10018, 1, Rule::Flag},      {10019, 1, Rule::Flag},
    {10020, 1024, Rule::Int}, {10021, 1, Rule::Flag},    {10022, 1, Rule::Flag},      {10023, 64, Rule::Int},
    {10024, 0, Rule::Flag},   {10025, 1, Rule::Flag},    {10026, 4, Rule::Int},       {10027, 128, Rule::Int},
    {10028, 16, Rule::Int},   {10029, 16, Rule::Int},    {10030, 12, Rule::Int},      {10031, 12, Rule::Int},
    {10032, 12, Rule::Int},   {10033, 12, Rule::Int},    {10034, 0, Rule::Flag},      {10035, 0, Rule::Flag},
    {10036, 0, Rule::Flag},   {10037, 0, Rule::Flag},    {10038, 16, Rule::Int},      {11000, 0, Rule::Flag},
    {20000, 13, Rule::Int},   {20001, 9, Rule::Int},     {20003, 700, Rule::Int},     {20004, 1400, Rule::Int},
    {20005, 50, Rule::Int},   {20006, 150, Rule::Int},   {20007, 30, Rule::Int},      {20008, 900, Rule::Positive},
    {20009, 40, Rule::Int},   {20010, 30, Rule::Int},    {20011, 900, Rule::Positive}, {20012, 100, Rule::Int},
    {20013, 200, Rule::Int},  {20014, 20, Rule::Int},    {20015, 500, Rule::Int},     {20016, 1, Rule::Flag},
    {20017, 1, Rule::Flag},   {20018, 1, Rule::Flag},    {20019, 0, Rule::Flag},      {20020, 1, Rule::Flag},
    {20021, 929, Rule::Raw},  {20022, 2898, Rule::Raw},
};

// What the rule stores for a written value, or nothing (-5) when the rule refuses it.
struct Probe {
  int32_t written;
  int32_t stored[6];  // by Rule; kRefused where the write is refused
};
constexpr int32_t kRefused = INT32_MIN;
const Probe kProbes[] = {
    //            Byte  Int  UpToThree Flag  Raw  Positive
    {300, {255, 300, 3, 300, 300, 300}},
    {-5, {0, 0, 0, -5, -5, kRefused}},
    {0, {0, 0, 0, 0, 0, kRefused}},
    {9, {9, 9, 3, 9, 9, 9}},
    {255, {255, 255, 3, 255, 255, 255}},
};

TEST(EngineParameters, EveryTuningParameterHasItsDefaultStoreRuleAndTypeCode) {
  StartedEngine engine;
  for (const Expected& expected : kTuning) {
    SCOPED_TRACE("id " + std::to_string(expected.id));
    const int32_t typeCode = expected.rule == Rule::Flag ? 10 : 6;
    EXPECT_EQ(EngineGetParameter(0, reinterpret_cast<void*>(intptr_t{expected.id}), nullptr), typeCode);
    for (const Probe& probe : kProbes) {
      ContextPtr ctx = NewContext();
      EXPECT_EQ(ReadValue(expected.id, ctx.get()), expected.defaultValue);
      const int32_t stored = probe.stored[static_cast<int>(expected.rule)];
      const int32_t result = EngineSetParameter(expected.id, probe.written, ctx.get());
      EXPECT_EQ(result, stored == kRefused ? kEngineBadValue : kEngineOk) << "writing " << probe.written;
      EXPECT_EQ(ReadValue(expected.id, ctx.get()), stored == kRefused ? expected.defaultValue : stored)
          << "writing " << probe.written;
    }
  }
}

TEST(EngineParameters, GeneralParametersOfANewContext) {
  StartedEngine engine;
  const std::pair<int32_t, int32_t> expected[] = {{110, 0}, {200, 47}, {201, 120}, {210, 0},
                                                  {220, 0}, {300, 63}, {1000, 0},  {11, 262145}, {12, 11}};
  for (const auto& [id, value] : expected) {
    EXPECT_EQ(ReadValue(id, nullptr), value) << "id " << id;
  }
  const std::pair<int32_t, int32_t> types[] = {{10, 100}, {13, 100}, {11, 5},  {12, 5},  {110, 6}, {200, 6},
                                               {201, 6},  {210, 6},  {220, 6}, {300, 6}, {1000, 6}};
  for (const auto& [id, type] : types) {
    EXPECT_EQ(EngineGetParameter(0, reinterpret_cast<void*>(intptr_t{id}), nullptr), type) << "id " << id;
  }
}

TEST(EngineParameters, IdsThatAreNoParameters) {
  StartedEngine engine;
  for (int32_t id : {1, 9, 14, 111, 1001, 9999, 10039, 10999, 11001, 19999, 20002, 20023, 30000, -1}) {
    SCOPED_TRACE("id " + std::to_string(id));
    int32_t value = 77;
    EXPECT_EQ(EngineGetParameter(0, reinterpret_cast<void*>(intptr_t{id}), nullptr), kEngineBadValue);
    EXPECT_EQ(EngineGetParameter(id, &value, nullptr), kEngineUnknownParameter);
    EXPECT_EQ(value, 77);
    EXPECT_EQ(EngineSetParameter(id, 1, nullptr), kEngineUnknownParameter);
  }
}

TEST(EngineParameters, ReadOnlyIdsAndNullValues) {
  StartedEngine engine;
  for (int32_t id : {0, 10, 11, 12, 13}) EXPECT_EQ(EngineSetParameter(id, 1, nullptr), kEngineReadOnlyParameter);
  EXPECT_EQ(EngineGetParameter(0, nullptr, nullptr), kEngineNullArgument);
  EXPECT_EQ(EngineGetParameter(200, nullptr, nullptr), kEngineNullArgument);
  EXPECT_EQ(EngineGetParameter(10037, nullptr, nullptr), kEngineNullArgument);
}

TEST(EngineParameters, TextsAndTheirLengths) {
  StartedEngine engine;
  EXPECT_EQ(EngineGetParameter(10, nullptr, nullptr), 7);
  EXPECT_EQ(EngineGetParameter(13, nullptr, nullptr), 27);
  char buffer[kEngineTextCapacity];
  EXPECT_EQ(EngineGetParameter(10, buffer, nullptr), 0);
  EXPECT_STREQ(buffer, "VRX 2.0");
  EXPECT_EQ(EngineGetParameter(13, buffer, nullptr), 0);
  EXPECT_STREQ(buffer, "VRX 2.0 minutiae extractor.");

  char small[8] = "xxxxxxx";
  EXPECT_EQ(EngineReadText(13, std::span<char>(small, 27), nullptr), kEngineBadValue);
  EXPECT_STREQ(small, "xxxxxxx");
  EXPECT_EQ(EngineReadText(10, std::span<char>(small, 7), nullptr), kEngineBadValue);
  EXPECT_EQ(EngineReadText(10, std::span<char>(small, 8), nullptr), 0);
  EXPECT_STREQ(small, "VRX 2.0");
}

TEST(EngineParameters, TemplateLevelSwitchesTheWriterOptions) {
  StartedEngine engine;
  struct Case {
    int32_t level, orientation, quality;
  };
  for (const Case& c : {Case{1, 0, 1}, Case{2, 0, 0}, Case{0, 1, 1}}) {
    ASSERT_EQ(EngineSetParameter(110, c.level, nullptr), 0);
    EXPECT_EQ(ReadValue(110, nullptr), c.level);
    EXPECT_EQ(ReadValue(10025, nullptr), c.orientation) << "level " << c.level;
    EXPECT_EQ(ReadValue(10021, nullptr), c.quality) << "level " << c.level;
  }
  ExpectRefusedWithNothingChanged(110, {3, -1, 256});
}

TEST(EngineParameters, MatchLevelSwitchesTheMatcherFlagsAndScores) {
  StartedEngine engine;
  struct Case {
    int32_t level, orientation, quality, slope, offset;
  };
  for (const Case& c : {Case{1, 0, 1, 880, 1362}, Case{2, 0, 0, 535, 1360}, Case{0, 1, 1, 929, 2898}}) {
    ASSERT_EQ(EngineSetParameter(210, c.level, nullptr), 0);
    EXPECT_EQ(ReadValue(20018, nullptr), c.orientation) << "level " << c.level;
    EXPECT_EQ(ReadValue(20017, nullptr), c.quality) << "level " << c.level;
    EXPECT_EQ(ReadValue(20021, nullptr), c.slope) << "level " << c.level;
    EXPECT_EQ(ReadValue(20022, nullptr), c.offset) << "level " << c.level;
  }
  ExpectRefusedWithNothingChanged(210, {3, -1});
}

TEST(EngineParameters, PairBudgetSetsTheBudgetsAndBand) {
  StartedEngine engine;
  ASSERT_EQ(EngineSetParameter(20014, 1, nullptr), 0);
  ASSERT_EQ(EngineSetParameter(20015, 2, nullptr), 0);
  ASSERT_EQ(EngineSetParameter(220, 256, nullptr), 0);
  EXPECT_EQ(ReadValue(20003, nullptr), 150);
  EXPECT_EQ(ReadValue(20004, nullptr), 300);
  EXPECT_EQ(ReadValue(20014, nullptr), 20);
  EXPECT_EQ(ReadValue(20015, nullptr), 500);
  EXPECT_EQ(ReadValue(20021, nullptr), 788);
  EXPECT_EQ(ReadValue(20022, nullptr), 2361);
  ExpectRefusedWithNothingChanged(220, {1, 255, 512, -256});
}

TEST(EngineParameters, ThresholdsAndRotationLimit) {
  StartedEngine engine;
  const struct {
    int32_t id, written, stored;
  } cases[] = {{201, 150, 120}, {201, -3, 0}, {201, 60, 60}, {200, -5, 0}, {200, 1000, 1000},
               {300, -1, 0},    {300, 80, 80}};
  for (const auto& c : cases) {
    EXPECT_EQ(EngineSetParameter(c.id, c.written, nullptr), 0);
    EXPECT_EQ(ReadValue(c.id, nullptr), c.stored) << c.id << " := " << c.written;
  }
}

TEST(EngineParameters, ScoreValuesWrittenDirectlyHoldUntilTheNextTableChange) {
  StartedEngine engine;
  ASSERT_EQ(EngineSetParameter(20021, 5, nullptr), 0);
  ASSERT_EQ(EngineSetParameter(20022, -5, nullptr), 0);
  EXPECT_EQ(ReadValue(20021, nullptr), 5);
  EXPECT_EQ(ReadValue(20022, nullptr), -5);
  ASSERT_EQ(EngineSetParameter(10000, 99, nullptr), 0);
  EXPECT_EQ(ReadValue(20022, nullptr), -5);
  ASSERT_EQ(EngineSetParameter(210, 0, nullptr), 0);
  EXPECT_EQ(ReadValue(20021, nullptr), 929);
  EXPECT_EQ(ReadValue(20022, nullptr), 2898);
}

TEST(EngineParameters, ABusyContextRefusesEveryWriteButAllowsReads) {
  StartedEngine engine;
  ContextPtr ctx = NewContext();
  const uint8_t emptyProbe[] = {0, 0, 0x00, 0x08, 0x80, 0, 0};
  ASSERT_EQ(EngineIdentifyStart(emptyProbe, ctx.get()), 0);
  for (int32_t id : {10000, 20008, 110, 1000, 0, 10, 99999}) {
    EXPECT_EQ(EngineSetParameter(id, 1300, ctx.get()), kEngineBusy) << "id " << id;
  }
  EXPECT_EQ(ReadValue(10000, ctx.get()), 120);
  EXPECT_EQ(EngineGetParameter(10, nullptr, ctx.get()), 7);
  ASSERT_EQ(EngineIdentifyEnd(ctx.get()), 0);
  EXPECT_EQ(EngineSetParameter(10000, 5, ctx.get()), 0);
}

TEST(EngineParameters, WithoutAStartedEngineANullContextIsRefused) {
  int32_t value = 0;
  char text[kEngineTextCapacity];
  EXPECT_EQ(EngineGetParameter(10000, &value, nullptr), kEngineNoContext);
  EXPECT_EQ(EngineGetParameter(10, nullptr, nullptr), kEngineNoContext);
  EXPECT_EQ(EngineGetParameter(10, text, nullptr), kEngineNoContext);
  EXPECT_EQ(EngineGetParameter(0, reinterpret_cast<void*>(intptr_t{10037}), nullptr), kEngineNoContext);
  EXPECT_EQ(EngineSetParameter(10000, 1, nullptr), kEngineNoContext);
  // An own context works without a started engine.
  ContextPtr ctx = NewContext();
  EXPECT_EQ(EngineGetParameter(0, reinterpret_cast<void*>(intptr_t{10037}), ctx.get()), 10);
  EXPECT_EQ(EngineSetParameter(10000, 1, ctx.get()), 0);
}

TEST(EngineContexts, FreeingRefusesNullAndTheGlobalContext) {
  EXPECT_EQ(EngineFreeContext(nullptr), kEngineNullArgument);
  ASSERT_EQ(EngineInit(), 0);
  // The global context is reachable through a NULL argument only; find it by its address via a setter.
  EngineContext* global = GlobalContextForTest();
  ASSERT_NE(global, nullptr);
  EXPECT_EQ(EngineFreeContext(global), kEngineBadValue);
  EXPECT_EQ(ReadValue(200, nullptr), 47);
  EXPECT_EQ(EngineTerminate(), 0);
  EXPECT_EQ(EngineFreeContext(EngineCreateContext()), 0);
}

TEST(EngineContexts, CreationFailsCleanlyWhenMemoryIsShort) {
  testing::FailNthAllocation(1);
  EXPECT_EQ(EngineCreateContext(), nullptr);
  ContextPtr ctx = NewContext();
  EXPECT_NE(ctx, nullptr);
}

}  // namespace
}  // namespace sarn::engine
