#include "Allocation.h"

#include <atomic>
#include <cstdint>

#include "engine/EngineTesting.h"

namespace sarn::engine {
namespace {

std::atomic<int64_t> allocationsMade{0};
std::atomic<int64_t> failingAllocation{0};  // the allocation number that fails; 0 none

}  // namespace

bool AllocationAllowed() {
  const int64_t number = allocationsMade.fetch_add(1) + 1;
  return number != failingAllocation.load();
}

namespace testing {

void FailNthAllocation(int64_t n) { failingAllocation.store(n > 0 ? allocationsMade.load() + n : 0); }

int64_t AllocationsMade() { return allocationsMade.load(); }

}  // namespace testing
}  // namespace sarn::engine
