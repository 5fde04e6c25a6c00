// Generalisation: the list steps on hand-made correspondences, and whole merges of generated impressions.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "EngineTestSupport.h"
#include "MatchTestSupport.h"
#include "engine/EngineGeneralize.h"
#include "engine/EngineMatch.h"
#include "engine/EngineStatus.h"
#include "engine/EngineTemplate.h"
#include "engine/EngineTesting.h"

namespace sarn::engine {
namespace {

using C = Correspondences;

TEST(EngineMergeCorrespondencesTest, SharedPairsAreKeptOnceAndContestedOnesSplitOff) {
  struct Case {
    const char* what;
    C x, y;
    C mergedY, yConflicts;
  };
  const Case cases[] = {
      {"shared pairs", {{0, 0}, {1, 1}, {2, 5}}, {{0, 0}, {5, 2}, {3, 3}}, {{0, 0}, {5, 2}, {3, 3}, {1, 1}}, {}},
      {"one-sided pairs conflict", {{0, 0}, {1, 2}}, {{0, 0}, {2, 3}}, {{0, 0}}, {{2, 1}, {2, 3}}},
      {"conflicts close over shared indices", {}, {{0, 0}, {1, 1}, {1, 2}, {3, 2}}, {{0, 0}}, {{1, 2}, {1, 1}, {3, 2}}},
      {"distinct pairs stay", {}, {{0, 0}, {1, 1}}, {{0, 0}, {1, 1}}, {}},
  };
  for (const Case& c : cases) {
    C x = c.x, y = c.y, xc, yc;
    EngineMergeCorrespondences(x, y, xc, yc);
    EXPECT_EQ(y, c.mergedY) << c.what;
    EXPECT_EQ(yc, c.yConflicts) << c.what;
    ASSERT_EQ(x.size(), y.size()) << c.what;
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_EQ(x[i], (IndexPair{y[i].second, y[i].first})) << c.what;
    ASSERT_EQ(xc.size(), yc.size()) << c.what;
    for (std::size_t i = 0; i < xc.size(); ++i) EXPECT_EQ(xc[i], (IndexPair{yc[i].second, yc[i].first})) << c.what;
  }
}

MergeLists ChainAcrossThreeLists() {
  MergeLists l;
  l.p = {{0, 0}, {1, 1}};
  l.pConflicts = {{2, 2}};
  l.q = {{0, 0}, {2, 5}, {1, 1}};
  l.r = {{0, 0}, {1, 1}, {3, 5}};
  return l;
}

TEST(EngineSpreadConflictsTest, AConflictChainRunsAcrossPQAndR) {
  MergeLists l = ChainAcrossThreeLists();
  EngineSpreadConflicts(l);
  EXPECT_EQ(l.p, (C{{0, 0}, {1, 1}}));
  EXPECT_EQ(l.q, (C{{0, 0}, {1, 1}}));
  EXPECT_EQ(l.r, (C{{0, 0}, {1, 1}}));
  EXPECT_EQ(l.pConflicts, (C{{2, 2}}));
  EXPECT_EQ(l.qConflicts, (C{{2, 5}}));
  EXPECT_EQ(l.rConflicts, (C{{3, 5}}));
  const MergeLabels labels = EngineLabelConflicts(l, 4, 4, 6);
  EXPECT_EQ(labels.count, 1);
  EXPECT_EQ(labels.reference, (std::vector<int32_t>{-1, -1, 0, -1}));
  EXPECT_EQ(labels.x, (std::vector<int32_t>{-1, -1, 0, 0}));
  EXPECT_EQ(labels.y, (std::vector<int32_t>{-1, -1, -1, -1, -1, 0}));
  EXPECT_TRUE(l.pConflicts.empty() && l.qConflicts.empty() && l.rConflicts.empty());
}

TEST(EngineAssembleMergedTest, LabelledGroupsComeFromTheTemplateHoldingMostThenTheAverages) {
  MergeLists l = ChainAcrossThreeLists();
  EngineSpreadConflicts(l);
  const MergeLabels labels = EngineLabelConflicts(l, 4, 4, 6);
  const EngineFeatures ref = FeaturesWith({{10, 10, 235, 0, 30}, {20, 20, 10, 0, -1}, {30, 30, 0, 0, 1}, {0, 0, 0, 0, 0}});
  const EngineFeatures x = FeaturesWith({{12, 13, 5, 0, 60}, {21, 21, 20, 0, -1}, {31, 32, 3, 0, 2}, {40, 41, 7, 0, 3},
                                   {0, 0, 0, 0, 0}});
  const EngineFeatures y = FeaturesWith({{14, 10, 0, 0, -1}, {22, 23, 15, 0, -1}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
                                   {0, 0, 0, 0, 0}, {33, 30, 9, 0, 4}});
  EngineFeatures result;
  EngineAssembleMerged(ref, x, y, 0, l, labels, result);
  ASSERT_EQ(result.minutiae.Count(), 4);
  auto expect = [&](int32_t i, EngineMinutia m) {
    EXPECT_EQ(result.minutiae.x[i], m.x) << i;
    EXPECT_EQ(result.minutiae.y[i], m.y) << i;
    EXPECT_EQ(result.minutiae.direction[i], m.direction) << i;
    EXPECT_EQ(result.minutiae.quality[i], m.quality) << i;
  };
  expect(0, {31, 32, 3, 0, 2});  // the label's two X minutiae, in index order
  expect(1, {40, 41, 7, 0, 3});
  expect(2, {12, 11, 0, 0, 45});   // (10 + 12 + 14) / 3, (10 + 13 + 10) / 3, mean of 235, 5, 0; known qualities
  expect(3, {21, 21, 15, 0, -1});  // no quality known
}

TEST(EngineAssembleMergedTest, ATieBetweenTemplatesGoesToTheFirstInput) {
  for (const int32_t referenceIndex : {0, 1, 2}) {
    MergeLists l;
    l.pConflicts = {{0, 0}};
    const MergeLabels labels = EngineLabelConflicts(l, 1, 1, 1);
    const EngineFeatures ref = FeaturesWith({{1, 1, 1, 0, 1}});
    const EngineFeatures x = FeaturesWith({{2, 2, 2, 0, 2}});
    const EngineFeatures y = FeaturesWith({{3, 3, 3, 0, 3}});
    EngineFeatures result;
    EngineAssembleMerged(ref, x, y, referenceIndex, l, labels, result);
    ASSERT_EQ(result.minutiae.Count(), 1);
    // X is the first other template: input 0 whenever the reference is not.
    EXPECT_EQ(result.minutiae.x[0], referenceIndex == 0 ? 1 : 2) << "reference " << referenceIndex;
  }
}

TEST(EngineCircularMeanTest, MeansWrapAroundTheTurn) {
  struct Case {
    std::vector<int32_t> directions;
    int32_t mean;
  };
  for (const Case& c : {Case{{235, 5}, 0}, Case{{10, 20}, 15}, Case{{239, 0, 1}, 0}, Case{{200, 10}, 225},
                        Case{{100, 219}, 159}}) {
    EXPECT_EQ(EngineCircularMean(c.directions), c.mean);
  }
}

std::vector<std::span<const uint8_t>> Spans(const Template& a, const Template& b, const Template& c) {
  return {std::span<const uint8_t>(a), std::span<const uint8_t>(b), std::span<const uint8_t>(c)};
}

TEST(EngineGeneralizeTest, ThreeIdenticalTemplatesGiveTheFirstTemplatesMinutiae) {
  ContextPtr ctx = NewContext();
  const Template& t = OneFinger(0).extracted[0];
  const auto spans = Spans(t, t, t);
  Template out(kEngineTemplateMaxBytes);
  int32_t size = 0;
  ASSERT_EQ(EngineGeneralize(spans, out, &size, ctx.get()), 0);
  EngineFeatures original, merged;
  ASSERT_GT(EngineUnpackTemplate(t, &original), 0);
  ASSERT_GT(EngineUnpackTemplate(std::span<const uint8_t>(out.data(), size), &merged), 0);
  ASSERT_GT(merged.minutiae.Count(), 0);
  for (int32_t i = 0; i < merged.minutiae.Count(); ++i) {
    bool found = false;
    for (int32_t k = 0; k < original.minutiae.Count() && !found; ++k) {
      found = merged.minutiae.x[i] == original.minutiae.x[k] && merged.minutiae.y[i] == original.minutiae.y[k] &&
              merged.minutiae.direction[i] == original.minutiae.direction[k];
    }
    EXPECT_TRUE(found) << "merged minutia " << i;
  }
  EXPECT_EQ(merged.header, original.header);
  EXPECT_EQ(merged.orientation.columns, original.orientation.columns);
}

TEST(EngineGeneralizeTest, DisagreeingTemplatesAndRefusedArgumentsWriteNothing) {
  StartedEngine engine;
  const Template& a = OneFinger(0).extracted[1];
  const Template& other = OneFinger(1).extracted[1];
  Template out(kEngineTemplateMaxBytes, 0xEE);
  int32_t size = -77;
  const auto disagreeing = Spans(a, a, other);
  EXPECT_EQ(EngineGeneralize(disagreeing, out, &size, nullptr), kEngineNoMatch);
  const uint8_t* tpls[3] = {a.data(), a.data(), a.data()};
  EngineTemplate whole;
  EXPECT_EQ(EngineGeneralize(2, tpls, &whole, &size, nullptr), kEngineBadValue);
  EXPECT_EQ(EngineGeneralize(3, tpls, &whole, nullptr, nullptr), kEngineNullArgument);
  EXPECT_EQ(EngineGeneralize(3, nullptr, &whole, &size, nullptr), kEngineNullArgument);
  EXPECT_EQ(EngineGeneralize(3, tpls, nullptr, &size, nullptr), kEngineNullArgument);
  const uint8_t* withNull[3] = {a.data(), nullptr, a.data()};
  EXPECT_EQ(EngineGeneralize(3, withNull, &whole, &size, nullptr), kEngineNullArgument);
  const auto same = Spans(a, a, a);
  EXPECT_EQ(EngineGeneralize(same, std::span<uint8_t>(out.data(), kEngineTemplateMaxBytes - 1), &size, nullptr),
            kEngineBadValue);
  const Template truncated(a.begin(), a.begin() + 20);
  EXPECT_EQ(EngineGeneralize(Spans(a, truncated, a), out, &size, nullptr), kEngineBadValue);
  EXPECT_EQ(size, -77);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint8_t b) { return b == 0xEE; }));
  ASSERT_EQ(EngineIdentifyStart(a.data(), nullptr), 0);
  EXPECT_EQ(EngineGeneralize(3, tpls, &whole, &size, nullptr), kEngineBusy);
  ASSERT_EQ(EngineIdentifyEnd(nullptr), 0);
  testing::FailNthAllocation(2);
  EXPECT_EQ(EngineGeneralize(same, out, &size, nullptr), kEngineOutOfMemory);
  testing::FailNthAllocation(0);
  EXPECT_EQ(size, -77);
}

TEST(EngineGeneralizeTest, ImpressionsOneToThreeMergeIntoATemplateOfTheirFinger) {
  ContextPtr ctx = NewContext();
  const auto& fingers = TenFingers();
  int merged = 0;
  for (std::size_t f = 0; f < fingers.size(); ++f) {
    const auto spans = Spans(fingers[f].extracted[1], fingers[f].extracted[2], fingers[f].extracted[3]);
    Template out(kEngineTemplateMaxBytes);
    int32_t size = 0;
    const int32_t reference = EngineGeneralize(spans, out, &size, ctx.get());
    if (reference < 0) continue;
    ++merged;
    out.resize(static_cast<std::size_t>(size));
    for (std::size_t g = 0; g < fingers.size(); ++g) {
      const int32_t code = EngineVerify(std::span<const uint8_t>(out), std::span<const uint8_t>(fingers[g].extracted[0]),
                                        nullptr, ctx.get());
      EXPECT_EQ(code, g == f ? 0 : kEngineNoMatch) << "merged finger " << f << " against finger " << g;
    }
  }
  EXPECT_GE(merged, 8);
}

}  // namespace
}  // namespace sarn::engine
