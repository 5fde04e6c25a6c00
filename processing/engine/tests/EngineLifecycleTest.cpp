// The reference-counted start and stop and the global context's life.
#include <gtest/gtest.h>

#include <cstdint>

#include "EngineTestSupport.h"
#include "engine/EngineContext.h"
#include "engine/EngineLifecycle.h"
#include "engine/EngineStatus.h"
#include "engine/EngineTesting.h"

namespace sarn::engine {
namespace {

TEST(EngineLifecycle, NestedStartsShareOneGlobalContext) {
  EXPECT_EQ(EngineInit(), 0);
  ASSERT_EQ(EngineSetParameter(200, 55, nullptr), 0);
  EXPECT_EQ(EngineInit(), 1);
  EXPECT_EQ(ReadValue(200, nullptr), 55);
  EXPECT_EQ(EngineTerminate(), 1);
  EXPECT_EQ(ReadValue(200, nullptr), 55);
  EXPECT_EQ(EngineTerminate(), 0);
  EXPECT_EQ(EngineTerminate(), kEngineNoContext);
  int32_t value = 0;
  EXPECT_EQ(EngineGetParameter(10000, &value, nullptr), kEngineNoContext);
  EXPECT_EQ(testing::GlobalContext(), nullptr);
}

TEST(EngineLifecycle, ARestartMakesAFreshContext) {
  ASSERT_EQ(EngineInit(), 0);
  ASSERT_EQ(EngineSetParameter(1000, 600, nullptr), 0);
  ASSERT_EQ(EngineTerminate(), 0);
  StartedEngine engine;
  EXPECT_EQ(ReadValue(1000, nullptr), 0);
  EXPECT_EQ(ReadValue(20003, nullptr), 700);
}

TEST(EngineLifecycle, AFailedStartLeavesTheEngineStopped) {
  testing::FailNthAllocation(1);
  EXPECT_EQ(EngineInit(), kEngineOutOfMemory);
  EXPECT_EQ(testing::GlobalContext(), nullptr);
  EXPECT_EQ(EngineTerminate(), kEngineNoContext);
  EXPECT_EQ(EngineInit(), 0);
  EXPECT_EQ(EngineTerminate(), 0);
}

}  // namespace
}  // namespace sarn::engine
