// Every allocation of the engine asks here first, so that tests can make any one of them fail.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

namespace sarn::engine {

// False when the test-only fault injection makes this allocation fail.
bool AllocationAllowed();

// A zeroed scratch array for the inside of a pass. Throws std::bad_alloc when memory is short (or a fault is
// injected); the engine's entry points turn that into -2 after every buffer has been freed.
template <typename T>
std::unique_ptr<T[]> MakeScratch(std::size_t count) {
  if (!AllocationAllowed()) throw std::bad_alloc();
  return std::make_unique<T[]>(count);
}

}  // namespace sarn::engine
