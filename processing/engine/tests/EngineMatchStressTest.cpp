// The matcher under settings and inputs at the edges of what the setter stores: no candidate counted twice, no
// overflow, no read outside a list.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <utility>

#include "EngineTestSupport.h"
#include "MatchData.h"
#include "MatchTestSupport.h"
#include "engine/EngineMatch.h"
#include "engine/EngineStatus.h"

namespace sarn::engine {
namespace {

constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();

// Prepares both sides from one feature set and compares them directly.
struct DirectComparison {
  explicit DirectComparison(const EngineContext& ctx) : settings(SettingsOf(ctx)) {
    data.reset(CreateMatchData());
    SetRotationMask(*data, ctx.rotationLimit);
  }
  int32_t Run(const EngineFeatures& reference, const EngineFeatures& search, EngineMatchResult& record) {
    LoadSide(data->sides[0], reference);
    LoadSide(data->sides[2], search);
    EngineBuildReferencePairs(*data, data->sides[0], settings);
    EngineBuildSearchPairs(*data, data->sides[2], data->sides[0], settings);
    return MatchFeatures(*data, data->sides[0], data->sides[2], 0, &record, true, settings);
  }
  std::unique_ptr<MatchData, MatchDataDeleter> data;
  MatchSettings settings;
};

TEST(EngineMatchStress, AWideAngleToleranceVisitsEveryBucketOnce) {
  const EngineFeatures& f = OneFinger(0).truth[0];
  for (int32_t tolerance : {121, 240, 1000000}) {
    ContextPtr ctx = NewContext();
    ASSERT_EQ(EngineSetParameter(20001, tolerance, ctx.get()), 0);
    DirectComparison c(*ctx);
    EngineMatchResult record{};
    c.Run(f, f, record);
    std::set<std::pair<int32_t, int32_t>> seen;
    for (const Candidate& candidate : c.data->candidates) {
      ASSERT_TRUE(seen.insert({candidate.reference, candidate.search}).second) << "tolerance " << tolerance;
    }
    EXPECT_FALSE(seen.empty());
  }
}

TEST(EngineMatchStress, LargestStorableValuesRunClean) {
  const Template& t = OneFinger(1).extracted[0];
  struct Setting {
    int32_t id, value;
  };
  for (const Setting s : {Setting{20000, kLargest}, Setting{20006, kLargest}, Setting{20007, kLargest},
                          Setting{20010, kLargest}, Setting{20021, kLargest}, Setting{20003, 1000000},
                          Setting{20004, 1000000}, Setting{20013, kLargest}, Setting{20009, kLargest}}) {
    ContextPtr ctx = NewContext();
    ASSERT_EQ(EngineSetParameter(s.id, s.value, ctx.get()), 0);
    ASSERT_EQ(EngineSetParameter(20019, 1, ctx.get()), 0);
    EngineMatchResult record{};
    record.size = kMatchResultLongSize;
    const int32_t code = EngineVerify(std::span<const uint8_t>(t), std::span<const uint8_t>(t), &record, ctx.get());
    EXPECT_TRUE(code == 0 || code == -1) << s.id;
    EXPECT_GE(record.score, 0) << s.id;
    EXPECT_LE(record.pairCount, kMatchResultMostPairs);
  }
}

TEST(EngineMatchStress, GridCellsWithoutOrientationAndExtremeCoordinatesRunClean) {
  EngineFeatures f;
  EngineCopyFeatures(&f, &OneFinger(2).truth[0]);
  f.orientation.columns = f.orientation.rows = 128;
  for (int i = 0; i < 128; ++i)
    for (int j = 0; j < 128; ++j) f.orientation.cells[i][j] = static_cast<uint8_t>((i + j) % 2 ? 127 : 121 + j % 134);
  f.minutiae.x[0] = kLargest;
  f.minutiae.y[1] = std::numeric_limits<int32_t>::min();
  f.minutiae.direction[2] = 255;
  ContextPtr ctx = NewContext();
  DirectComparison c(*ctx);
  EngineMatchResult record{};
  EXPECT_GE(c.Run(f, f, record), 0);
  const GridAgreement g = EngineGridSimilarity(f.orientation, f.orientation);
  EXPECT_EQ(g.sum, 1) << "cells 121..254 hold no orientation";
  EXPECT_EQ(g.weight, 1);
}

TEST(EngineMatchStress, AThousandMinutiaSelfMatchWithWideTolerancesMatches) {
  EngineFeatures f;
  for (int32_t i = 0; i < kEngineMaxMinutiae; ++i) {
    f.minutiae.Append({(i % 32) * 29 + (i / 32) % 3, (i / 32) * 29 + (i % 32) % 5, (i * 37) % 240, 0, i % 7});
  }
  ContextPtr ctx = NewContext();
  ASSERT_EQ(EngineSetParameter(20001, 120, ctx.get()), 0);
  ASSERT_EQ(EngineSetParameter(20000, 1000, ctx.get()), 0);
  DirectComparison c(*ctx);
  EngineMatchResult record{};
  c.Run(f, f, record);
  EXPECT_GT(c.data->candidates.size(), 65536u);
  const Template t = Pack(f);
  record.size = kMatchResultLongSize;
  EXPECT_EQ(EngineVerify(std::span<const uint8_t>(t), std::span<const uint8_t>(t), &record, ctx.get()), 0);
  EXPECT_LE(record.pairCount, kMatchResultMostPairs);
}

}  // namespace
}  // namespace sarn::engine
