#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "generalisation/Selection.h"
#include "generalisation/Slots.h"
#include "image/ProcessingSeam.h"

namespace sarn::core::generalisation {
namespace {

// Templates are one byte naming their position; scores, counts and qualities come from the case.
class ScriptedCalls : public image::ProcessingCalls {
 public:
  std::map<std::pair<int, int>, int> scores;
  std::array<int, 3> counts{30, 30, 30};
  std::array<int, 3> qualities{50, 50, 50};
  bool failCounts = false;

  int Score(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) override {
    return scores.at({a[0], b[0]});
  }
  int MinutiaeCount(std::span<const std::uint8_t> tpl, int* count) override {
    if (failCounts) return -102;
    *count = counts[tpl[0]];
    return 0;
  }
  int FingerQuality(std::span<const std::uint8_t> tpl, int* quality) override {
    *quality = qualities[tpl[0]];
    return 0;
  }
};

std::array<GeneralisationEntry, 3> List() {
  return {GeneralisationEntry{0, {0}}, GeneralisationEntry{1, {1}}, GeneralisationEntry{2, {2}}};
}

TEST(Selection, ChoiceTable) {
  struct Case {
    const char* what;
    int s01, s02, s12;
    std::array<int, 3> counts;
    std::array<int, 3> qualities;
    int chosen;
  };
  const Case cases[] = {
      {"best pair (0,1), equal counts", 40, 30, 10, {30, 30, 30}, {50, 50, 50}, 0},
      {"best pair (0,1), 1 has more", 40, 30, 10, {30, 31, 40}, {50, 50, 50}, 1},
      {"equal best scores: all three by count", 40, 40, 10, {20, 25, 33}, {50, 50, 50}, 2},
      {"25, 25, 24: all three, earliest among equals", 25, 25, 24, {30, 30, 30}, {50, 50, 50}, 0},
      {"24, 24, 24: none", 24, 24, 24, {30, 30, 30}, {50, 50, 50}, -1},
      {"one pair only", 40, 10, 10, {30, 30, 30}, {50, 50, 50}, -1},
      {"negative scores never match", -1, 40, -1, {30, 30, 30}, {50, 50, 50}, -1},
      {"equal counts of three: quality decides", 40, 40, 40, {30, 30, 30}, {60, 80, 80}, 1},
      {"two candidates equal count: quality ignored", 40, 30, 10, {30, 30, 10}, {40, 90, 90}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedCalls calls;
    calls.scores = {{{0, 1}, c.s01}, {{0, 2}, c.s02}, {{1, 2}, c.s12}};
    calls.counts = c.counts;
    calls.qualities = c.qualities;
    image::ScopedProcessingCalls scoped(calls);
    EXPECT_EQ(GetGeneralizeImage(List()), c.chosen);
  }
}

TEST(Selection, GeneralisationHandsOutTheChosenEntry) {
  ScriptedCalls calls;
  calls.scores = {{{0, 1}, 10}, {{0, 2}, 40}, {{1, 2}, 30}};
  calls.counts = {10, 10, 50};
  image::ScopedProcessingCalls scoped(calls);
  GeneralisationInput input;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(input.Set(i, std::vector<std::uint8_t>{static_cast<std::uint8_t>(i)}));
  EXPECT_FALSE(input.Set(3, std::vector<std::uint8_t>(2001)));
  EXPECT_FALSE(input.Set(10, std::vector<std::uint8_t>{1}));
  const Generalised chosen = AlgorithmGeneralization(input);
  EXPECT_EQ(chosen.code, 0);
  EXPECT_EQ(chosen.position, 2);
  EXPECT_EQ(chosen.bytes, std::vector<std::uint8_t>{2});
  calls.scores = {{{0, 1}, 1}, {{0, 2}, 1}, {{1, 2}, 1}};
  EXPECT_EQ(AlgorithmGeneralization(input).code, 1);
}

TEST(Selection, MinutiaeGates) {
  struct Case {
    int count;
    bool three;
    int check;
  };
  for (const Case& c : {Case{11, true, -507}, Case{12, true, 0}, Case{11, false, 0}, Case{9, false, -507},
                        Case{9, true, -507}, Case{80, false, 0}}) {
    ScriptedCalls calls;
    calls.counts = {c.count, 0, 0};
    image::ScopedProcessingCalls scoped(calls);
    const std::vector<std::uint8_t> tpl{0};
    EXPECT_EQ(CheckMinutiaeCount(tpl, c.three), c.check) << c.count << " " << c.three;
    EXPECT_EQ(MinutiaeGate(tpl, c.three), c.check) << c.count << " " << c.three;
  }
  ScriptedCalls failing;
  failing.failCounts = true;
  image::ScopedProcessingCalls scoped(failing);
  EXPECT_EQ(GetMinutiaeCount(std::vector<std::uint8_t>{0}), -102);
  EXPECT_EQ(CheckMinutiaeCount(std::vector<std::uint8_t>{0}, false), kTooFewMinutiae);
  EXPECT_EQ(ReduceMinutiaeSize(), 0);
}

TEST(Slots, OperationsOnlyTouchSlotsThatHoldObjects) {
  SlotTables slots;
  image::TemplateBuffer tpl;
  tpl.Set(std::vector<std::uint8_t>{1, 2, 3});
  slots.SetTemplateSlot(1, &tpl);
  EXPECT_EQ(slots.TemplateAt(1), nullptr);
  slots.CreateSlots();
  slots.SetTemplateSlot(1, &tpl);
  slots.SetTemplateSlot(11, &tpl);
  slots.SetTemplateSlot(2, nullptr);
  EXPECT_EQ(slots.TemplateAt(1)->Length(), 3);
  EXPECT_EQ(slots.TemplateAt(2)->Length(), 0);
  EXPECT_EQ(slots.TemplateAt(11), nullptr);
  slots.ClearSlots();
  ASSERT_NE(slots.TemplateAt(1), nullptr);
  EXPECT_EQ(slots.TemplateAt(1)->Length(), 0);
  slots.DeleteSlots();
  EXPECT_EQ(slots.TemplateAt(1), nullptr);
  EXPECT_EQ(slots.ImageAt(0), nullptr);
}

TEST(Extraction, TemplateFromARawImage) {
  std::vector<std::uint8_t> pixels(64 * 64, 0x80);
  std::vector<std::uint8_t> out(2000);
  int length = 0;
  EXPECT_NE(ExtractTemplate(3, 1, 0, 64, 64, pixels, out, &length), 0) << "an image below the size window";
}

}  // namespace
}  // namespace sarn::core::generalisation
