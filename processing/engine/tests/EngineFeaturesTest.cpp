// Feature sets: bounded lists and the copy that leaves the minutia types alone.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/EngineFeatures.h"

namespace sarn::engine {
namespace {

TEST(EngineFeatures, ListsDropAppendsBeyondTheirCapacity) {
  auto features = std::make_unique<EngineFeatures>();
  for (int32_t i = 0; i < kEngineMaxMinutiae; ++i) EXPECT_TRUE(features->minutiae.Append({i, i, 0, 0, 0}));
  EXPECT_FALSE(features->minutiae.Append({5000, 5000, 0, 0, 0}));
  EXPECT_EQ(features->minutiae.Count(), kEngineMaxMinutiae);
  EXPECT_EQ(features->minutiae.x[kEngineMaxMinutiae - 1], kEngineMaxMinutiae - 1);
  for (int32_t i = 0; i < kEngineMaxSingularPoints; ++i) EXPECT_TRUE(features->singular.Append({i, i, 0, 1}));
  EXPECT_FALSE(features->singular.Append({1, 1, 0, 1}));
  EXPECT_EQ(features->singular.Count(), kEngineMaxSingularPoints);
  features->minutiae.Truncate(5000);
  EXPECT_EQ(features->minutiae.Count(), kEngineMaxMinutiae);
  features->minutiae.Truncate(-1);
  EXPECT_EQ(features->minutiae.Count(), 0);
}

TEST(EngineFeatures, ANewSetHasAnEmptyGrid) {
  auto features = std::make_unique<EngineFeatures>();
  EXPECT_EQ(features->orientation.columns, 0);
  EXPECT_EQ(features->orientation.cells[127][127], kEngineEmptyCell);
  EXPECT_EQ(features->minutiae.Count(), 0);
}

TEST(EngineFeatures, CopyTakesEverythingButTheMinutiaTypes) {
  auto src = std::make_unique<EngineFeatures>();
  auto dst = std::make_unique<EngineFeatures>();
  src->header = 77;
  for (int32_t i = 0; i < 30; ++i) src->minutiae.Append({i, 2 * i, 3 * i, 1, i % 256});
  for (int32_t i = 0; i < 5; ++i) src->singular.Append({i, i + 1, i + 2, i % 2 == 0 ? 1 : -1});
  src->orientation.columns = 3;
  src->orientation.rows = 128;
  src->orientation.cells[127][2] = 44;
  for (int32_t i = 0; i < 40; ++i) dst->minutiae.Append({9, 9, 9, 7, 9});
  EngineCopyFeatures(dst.get(), src.get());
  EXPECT_EQ(dst->header, 77);
  ASSERT_EQ(dst->minutiae.Count(), 30);
  for (int32_t i = 0; i < 30; ++i) {
    EXPECT_EQ(dst->minutiae.x[i], i);
    EXPECT_EQ(dst->minutiae.y[i], 2 * i);
    EXPECT_EQ(dst->minutiae.direction[i], 3 * i);
    EXPECT_EQ(dst->minutiae.quality[i], i % 256);
    EXPECT_EQ(dst->minutiae.type[i], 7);
  }
  ASSERT_EQ(dst->singular.Count(), 5);
  EXPECT_EQ(dst->singular.type[1], -1);
  EXPECT_EQ(dst->singular.y[4], 5);
  EXPECT_EQ(dst->orientation.columns, 3);
  EXPECT_EQ(dst->orientation.rows, 128);
  EXPECT_EQ(std::memcmp(dst->orientation.cells, src->orientation.cells, sizeof src->orientation.cells), 0);
}

}  // namespace
}  // namespace sarn::engine
