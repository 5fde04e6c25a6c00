// The matcher: verification and identification on generated fingers and on turned and moved copies of their
// truth, the two-way band, the result records, the series states and refused input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

#include "EngineTestSupport.h"
#include "MatchTestSupport.h"
#include "engine/EngineMatch.h"
#include "engine/EngineStatus.h"
#include "engine/EngineTemplate.h"
#include "engine/EngineTesting.h"

namespace sarn::engine {
namespace {

struct Compared {
  int32_t code;
  EngineMatchResult record;
};

Compared Verify(const Template& a, const Template& b, EngineContext* ctx) {
  Compared c{};
  c.record.size = kMatchResultLongSize;
  c.code = EngineVerify(std::span<const uint8_t>(a), std::span<const uint8_t>(b), &c.record, ctx);
  return c;
}

TEST(EngineVerify, EveryTemplateMatchesItselfUnturnedAndUnmoved) {
  ContextPtr ctx = NewContext();
  for (const GeneratedFinger& finger : TenFingers()) {
    for (const Template* t : {&finger.truthTemplates[0], &finger.extracted[0]}) {
      const Compared c = Verify(*t, *t, ctx.get());
      EXPECT_EQ(c.code, 0);
      EXPECT_GT(c.record.score, 47);
      EXPECT_EQ(c.record.rotation, 0);
      EXPECT_EQ(c.record.shiftX, 0);
      EXPECT_EQ(c.record.shiftY, 0);
    }
  }
}

TEST(EngineVerify, FewerThanTwoMinutiaeGiveNoPairsAndNoMatch) {
  ContextPtr ctx = NewContext();
  const Template none = Pack(EngineFeatures());
  const Template one = Pack(FeaturesWith({{100, 100, 30, 0, 0}}));
  for (const Template* t : {&none, &one}) {
    const Compared c = Verify(*t, *t, ctx.get());
    EXPECT_EQ(c.code, kEngineNoMatch);
    EXPECT_EQ(c.record.score, 0);
    EXPECT_EQ(c.record.pairCount, 0);
  }
}

struct Motion {
  int32_t steps;
  int32_t dx;
  int32_t dy;
};

void PrintTo(const Motion& m, std::ostream* os) { *os << m.steps << " steps, " << m.dx << ", " << m.dy; }

class TurnedTruth : public ::testing::TestWithParam<Motion> {};

TEST_P(TurnedTruth, IsTurnedBackMovedBackAndPairedWithItsTruePartners) {
  const Motion motion = GetParam();
  ContextPtr ctx = NewContext();
  for (int f = 0; f < 3; ++f) {
    const EngineFeatures& original = TenFingers()[f].truth[0];
    EngineFeatures moved;
    EngineCopyFeatures(&moved, &original);
    TurnAndMove(moved, motion.steps, CentreOf(original.minutiae), motion.dx, motion.dy);
    const Compared c = Verify(Pack(original), Pack(moved), ctx.get());
    ASSERT_EQ(c.code, 0) << "finger " << f;
    const int32_t expected = (240 - motion.steps) % 240;
    const int32_t off = std::min((c.record.rotation - expected + 240) % 240, (expected - c.record.rotation + 240) % 240);
    EXPECT_LE(off, 1) << "finger " << f << " rotation " << c.record.rotation;
    if (motion.steps == 0) {
      EXPECT_EQ(c.record.rotation, 0);
    }
    if (c.record.rotation == expected) {
      // The reported rotation about the moved set's centre, then the shifts, bring every minutia home.
      EngineFeatures back;
      EngineCopyFeatures(&back, &moved);
      TurnAndMove(back, c.record.rotation, CentreOf(moved.minutiae), c.record.shiftX, c.record.shiftY);
      for (int32_t i = 0; i < original.minutiae.Count(); ++i) {
        EXPECT_LE(std::abs(back.minutiae.x[i] - original.minutiae.x[i]), 2) << "finger " << f << " minutia " << i;
        EXPECT_LE(std::abs(back.minutiae.y[i] - original.minutiae.y[i]), 2) << "finger " << f << " minutia " << i;
      }
    }
    std::set<std::pair<int, int>> pairs;
    std::set<int> truePartners;
    for (int32_t i = 0; i < c.record.pairCount; ++i) {
      EXPECT_TRUE(pairs.insert({c.record.referenceIndex[i], c.record.searchIndex[i]}).second) << "listed twice";
      if (c.record.referenceIndex[i] == c.record.searchIndex[i]) truePartners.insert(c.record.referenceIndex[i]);
    }
    EXPECT_GE(truePartners.size() * 10, static_cast<std::size_t>(original.minutiae.Count()) * 9) << "finger " << f;
  }
}

INSTANTIATE_TEST_SUITE_P(Motions, TurnedTruth,
                         ::testing::Values(Motion{0, 0, 0}, Motion{0, 150, -150}, Motion{7, -40, 25},
                                           Motion{40, 150, 150}, Motion{100, -150, 60}, Motion{200, 90, -150}));

// Impression 0 against 1..3 in both orders (60 genuine pairs) and against every other finger's impression 1
// (90 impostor pairs).
struct Tally {
  int genuinePassed = 0;
  int impostorsPassed = 0;
};

template <typename Pick>
Tally Separate(Pick pick) {
  ContextPtr ctx = NewContext();
  const auto& fingers = TenFingers();
  Tally tally;
  for (std::size_t f = 0; f < fingers.size(); ++f) {
    for (int k = 1; k <= 3; ++k) {
      tally.genuinePassed += Verify(pick(fingers[f], 0), pick(fingers[f], k), ctx.get()).code == 0;
      tally.genuinePassed += Verify(pick(fingers[f], k), pick(fingers[f], 0), ctx.get()).code == 0;
    }
    for (std::size_t g = 0; g < fingers.size(); ++g) {
      if (g != f) tally.impostorsPassed += Verify(pick(fingers[f], 0), pick(fingers[g], 1), ctx.get()).code == 0;
    }
  }
  return tally;
}

// Measured floors. Truth sets carry neither orientation grids nor header bytes, so impostor pairs are told apart
// by their minutiae alone: 12 of the 90 score above 47 (highest 92), while every genuine pair scores above 500.
TEST(EngineVerify, GeneratedTruthSetsSeparateGenuineFromImpostorPairs) {
  const Tally t = Separate([](const GeneratedFinger& f, int k) -> const Template& { return f.truthTemplates[k]; });
  EXPECT_GE(t.genuinePassed, 54);
  EXPECT_LE(t.impostorsPassed, 12);
}

TEST(EngineVerify, ExtractedTemplatesSeparateGenuineFromImpostorPairs) {
  // Measured floor: one impostor pair of the 90 scores 48, just above 47; genuine pairs score 479 or more.
  const Tally t = Separate([](const GeneratedFinger& f, int k) -> const Template& { return f.extracted[k]; });
  EXPECT_GE(t.genuinePassed, 54);
  EXPECT_LE(t.impostorsPassed, 1);
}

TEST(EngineIdentify, EachGalleryTemplateGetsTheVerificationResultAndTheTrueFingerLeads) {
  ContextPtr ctx = NewContext();
  const auto& fingers = TenFingers();
  int led = 0;
  for (std::size_t p = 0; p < fingers.size(); ++p) {
    const Template& probe = fingers[p].extracted[1];
    std::vector<Compared> verified;
    for (const GeneratedFinger& g : fingers) verified.push_back(Verify(probe, g.extracted[0], ctx.get()));
    ASSERT_EQ(EngineIdentifyStart(std::span<const uint8_t>(probe), ctx.get()), 0);
    int best = -1;
    int32_t bestScore = -1;
    for (std::size_t g = 0; g < fingers.size(); ++g) {
      EngineMatchResult record{};
      record.size = kMatchResultLongSize;
      const int32_t code = EngineIdentifyNext(std::span<const uint8_t>(fingers[g].extracted[0]), &record, ctx.get());
      EXPECT_EQ(code, verified[g].code) << "probe " << p << " gallery " << g;
      EXPECT_EQ(record.score, verified[g].record.score) << "probe " << p << " gallery " << g;
      EXPECT_EQ(record.rotation, verified[g].record.rotation);
      if (record.score > bestScore) bestScore = record.score, best = static_cast<int>(g);
    }
    ASSERT_EQ(EngineIdentifyEnd(ctx.get()), 0);
    led += best == static_cast<int>(p);
  }
  EXPECT_GE(led, 9);
}

TEST(EngineVerify, AFirstScoreInsideTheTwoWayBandIsAveragedWithTheOtherDirection) {
  ContextPtr ctx = NewContext();
  const Template& a = OneFinger(0).extracted[0];
  const Template& b = OneFinger(0).extracted[2];
  ASSERT_EQ(EngineSetParameter(20014, 100000, ctx.get()), 0);  // no score lies in the band
  const int32_t forward = Verify(a, b, ctx.get()).record.score;
  const int32_t backward = Verify(b, a, ctx.get()).record.score;
  ASSERT_NE(forward, backward) << "pick a pair whose directions differ";
  struct Band {
    int32_t low, high, expected;
  };
  for (const Band band : {Band{forward, forward, (forward + backward) / 2}, Band{forward + 1, 100000, forward},
                          Band{0, forward - 1, forward}, Band{0, 100000, (forward + backward) / 2}}) {
    ASSERT_EQ(EngineSetParameter(20014, band.low, ctx.get()), 0);
    ASSERT_EQ(EngineSetParameter(20015, band.high, ctx.get()), 0);
    const Compared c = Verify(a, b, ctx.get());
    EXPECT_EQ(c.record.score, band.expected) << "band " << band.low << ".." << band.high;
  }
}

TEST(EngineVerify, AShortRecordReceivesOnlyScoreRotationAndShifts) {
  ContextPtr ctx = NewContext();
  const Template& a = OneFinger(1).extracted[0];
  const Template& b = OneFinger(1).extracted[1];
  const Compared full = Verify(a, b, ctx.get());
  ASSERT_GT(full.record.pairCount, 0);
  EngineMatchResult shortForm;
  std::memset(&shortForm, 0xAB, sizeof shortForm);
  shortForm.size = kMatchResultShortSize;
  EXPECT_EQ(EngineVerify(std::span<const uint8_t>(a), std::span<const uint8_t>(b), &shortForm, ctx.get()),
            full.code);
  EXPECT_EQ(shortForm.score, full.record.score);
  EXPECT_EQ(shortForm.rotation, full.record.rotation);
  EXPECT_EQ(shortForm.shiftX, full.record.shiftX);
  EXPECT_EQ(shortForm.shiftY, full.record.shiftY);
  const auto* bytes = reinterpret_cast<const uint8_t*>(&shortForm);
  for (std::size_t i = kMatchResultShortSize; i < sizeof shortForm; ++i) ASSERT_EQ(bytes[i], 0xAB) << "byte " << i;
  EXPECT_EQ(EngineVerify(std::span<const uint8_t>(a), std::span<const uint8_t>(b), nullptr, ctx.get()), full.code);
}

TEST(EngineVerify, WithoutAnyRotationAllowedTheTurnFallsBackToBinZero) {
  ContextPtr ctx = NewContext();
  const EngineFeatures& original = OneFinger(0).truth[0];
  EngineFeatures moved;
  EngineCopyFeatures(&moved, &original);
  TurnAndMove(moved, 40, CentreOf(original.minutiae), 0, 0);
  ASSERT_EQ(EngineSetParameter(201, 0, ctx.get()), 0);
  const Compared c = Verify(Pack(original), Pack(moved), ctx.get());
  EXPECT_TRUE(c.record.rotation <= 10 || c.record.rotation >= 230) << c.record.rotation;
  EXPECT_EQ(c.code, kEngineNoMatch);
}

TEST(EngineIdentify, TheSeriesStatesRefuseWhatDoesNotFit) {
  ContextPtr ctx = NewContext();
  const Template& t = OneFinger(2).extracted[0];
  const std::span<const uint8_t> bytes(t);
  EngineMatchResult record{};
  record.size = kMatchResultShortSize;
  EXPECT_EQ(EngineIdentifyNext(bytes, &record, ctx.get()), kEngineBusy);
  EXPECT_EQ(EngineIdentifyEnd(ctx.get()), kEngineBusy);
  const std::vector<uint8_t> truncated(t.begin(), t.begin() + 9);
  EXPECT_EQ(EngineIdentifyStart(std::span<const uint8_t>(truncated), ctx.get()), kEngineBadValue);
  EXPECT_EQ(EngineSetParameter(200, 47, ctx.get()), 0) << "a refused start leaves the context free";
  ASSERT_EQ(EngineIdentifyStart(bytes, ctx.get()), 0);
  EXPECT_EQ(EngineIdentifyStart(bytes, ctx.get()), kEngineBusy);
  EXPECT_EQ(EngineVerify(bytes, bytes, &record, ctx.get()), kEngineBusy);
  EXPECT_EQ(EngineSetParameter(200, 47, ctx.get()), kEngineBusy);
  EXPECT_EQ(EngineIdentifyNext(bytes, &record, ctx.get()), 0);
  EXPECT_EQ(EngineIdentifyEnd(ctx.get()), 0);
  EXPECT_EQ(EngineIdentifyEnd(ctx.get()), kEngineBusy);
}

TEST(EngineVerify, RefusedInputChangesNothing) {
  StartedEngine engine;
  const Template& t = OneFinger(3).extracted[0];
  const uint8_t* p = t.data();
  EngineMatchResult record;
  std::memset(&record, 0x5C, sizeof record);
  record.size = kMatchResultLongSize;
  const EngineMatchResult before = record;
  const uint8_t malformed[] = {0, 0, 0x00, 0x08, 0x80, 0x01, 0x04};  // 1025 minutiae declared
  struct Case {
    const char* what;
    const uint8_t* a;
    const uint8_t* b;
    uint32_t size;
    int32_t expected;
  };
  for (const Case& c : {Case{"first NULL", nullptr, p, kMatchResultLongSize, kEngineNullArgument},
                        Case{"second NULL", p, nullptr, kMatchResultLongSize, kEngineNullArgument},
                        Case{"malformed", p, malformed, kMatchResultLongSize, kEngineBadValue},
                        Case{"record of 24 bytes", p, p, 24, kEngineBadValue},
                        Case{"record of 0 bytes", p, p, 0, kEngineBadValue}}) {
    record.size = c.size;
    EXPECT_EQ(EngineVerify(c.a, c.b, &record, nullptr), c.expected) << c.what;
    record.size = kMatchResultLongSize;
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0) << c.what;
  }
  EXPECT_EQ(EngineIdentifyNext(p, &record, nullptr), kEngineBusy);
  EXPECT_EQ(EngineIdentifyStart(nullptr, nullptr), kEngineNullArgument);
}

TEST(EngineVerify, WithoutAStartedEngineANullContextIsRefused) {
  const Template& t = OneFinger(3).extracted[0];
  EXPECT_EQ(EngineVerify(t.data(), t.data(), nullptr, nullptr), kEngineNoContext);
  EXPECT_EQ(EngineIdentifyStart(t.data(), nullptr), kEngineNoContext);
  EXPECT_EQ(EngineIdentifyNext(t.data(), nullptr, nullptr), kEngineNoContext);
  EXPECT_EQ(EngineIdentifyEnd(nullptr), kEngineNoContext);
}

TEST(EngineVerify, EveryProperPrefixOfATemplateIsRefused) {
  ContextPtr ctx = NewContext();
  const Template& t = OneFinger(4).extracted[0];
  ASSERT_EQ(Verify(t, t, ctx.get()).code, 0);
  for (std::size_t n = 0; n < t.size(); ++n) {
    const std::span<const uint8_t> prefix(t.data(), n);
    ASSERT_EQ(EngineVerify(prefix, std::span<const uint8_t>(t), nullptr, ctx.get()), kEngineBadValue) << n;
    ASSERT_EQ(EngineVerify(std::span<const uint8_t>(t), prefix, nullptr, ctx.get()), kEngineBadValue) << n;
  }
}

TEST(EngineVerify, AShortageOfMemoryGivesMinusTwoAndWritesNothing) {
  const Template& t = OneFinger(5).extracted[0];
  for (int64_t n = 1; n <= 4; ++n) {
    ContextPtr ctx = NewContext();
    EngineMatchResult record;
    std::memset(&record, 0x33, sizeof record);
    record.size = kMatchResultLongSize;
    const EngineMatchResult before = record;
    testing::FailNthAllocation(n);
    const int32_t code = EngineVerify(t.data(), t.data(), &record, ctx.get());
    testing::FailNthAllocation(0);
    EXPECT_EQ(code, kEngineOutOfMemory) << "allocation " << n;
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
    EXPECT_EQ(Verify(t, t, ctx.get()).code, 0) << "the next comparison makes the data";
  }
}

}  // namespace
}  // namespace sarn::engine
