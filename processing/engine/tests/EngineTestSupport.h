// Small helpers shared by the engine's tests: a started engine for the length of a test, owned contexts and
// parameter snapshots.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>

#include "engine/EngineContext.h"
#include "engine/EngineLifecycle.h"
#include "engine/EngineTesting.h"

namespace sarn::engine {

// Starts the engine (expecting to be its first user) and stops it again.
class StartedEngine {
 public:
  StartedEngine() { EXPECT_EQ(EngineInit(), 0); }
  ~StartedEngine() { EXPECT_EQ(EngineTerminate(), 0); }
  StartedEngine(const StartedEngine&) = delete;
  StartedEngine& operator=(const StartedEngine&) = delete;
};

using ContextPtr = EngineContextPtr;

inline ContextPtr NewContext() { return ContextPtr(EngineCreateContext()); }

inline EngineContext* GlobalContextForTest() { return testing::GlobalContext(); }

inline int32_t ReadValue(int32_t id, EngineContext* ctx) {
  int32_t value = INT32_MIN;
  EXPECT_EQ(EngineGetParameter(id, &value, ctx), 0) << "reading " << id;
  return value;
}

// Every readable parameter id with its value.
inline std::map<int32_t, int32_t> Snapshot(EngineContext* ctx) {
  std::map<int32_t, int32_t> values;
  for (int32_t id : {110, 200, 201, 210, 220, 300, 1000, 11000}) values[id] = ReadValue(id, ctx);
  for (int32_t id = 10000; id <= 10038; ++id) values[id] = ReadValue(id, ctx);
  for (int32_t id = 20000; id <= 20022; ++id) {
    if (id != 20002) values[id] = ReadValue(id, ctx);
  }
  return values;
}

// Each value is refused with -5 and leaves the global context as it was.
inline void ExpectRefusedWithNothingChanged(int32_t id, std::initializer_list<int32_t> values) {
  const auto before = Snapshot(nullptr);
  for (int32_t value : values) {
    EXPECT_EQ(EngineSetParameter(id, value, nullptr), -5) << id << " := " << value;
    EXPECT_EQ(Snapshot(nullptr), before) << id << " := " << value;
  }
}

}  // namespace sarn::engine
