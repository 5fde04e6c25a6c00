// Every allocation of the engine asks here first, so that tests can make any one of them fail.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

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

// Frees an UnsetScratch array.
struct ScratchFree {
  void operator()(void* pointer) const noexcept { std::free(pointer); }
};

// A scratch array whose entries start unset.
template <typename T>
using UnsetScratch = std::unique_ptr<T[], ScratchFree>;

// The same left unset, for arrays whose entries are all written before they are read, so that the thread which
// allocates them neither zeroes them nor runs their initialisers before the row bands start. T must be a type
// whose objects plain memory holds (a number, or an aggregate of numbers).
template <typename T>
UnsetScratch<T> MakeUnsetScratch(std::size_t count) {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
  if (!AllocationAllowed()) throw std::bad_alloc();
  const std::size_t bytes = std::max<std::size_t>(count, 1) * sizeof(T);
  void* storage = std::malloc(bytes);
  if (storage == nullptr) throw std::bad_alloc();
#ifndef NDEBUG
  // Checked builds fill the array with a pattern, so that an entry read before it is written changes the results
  // the tests compare (fresh memory from the system would read as zeros).
  std::memset(storage, 0xA5, bytes);
#endif
  return UnsetScratch<T>(static_cast<T*>(storage));
}

// The standard allocator over the same memory, for the passes' growing lists and work arrays: every allocation
// asks AllocationAllowed first and throws std::bad_alloc when refused.
template <typename T>
struct ScratchAllocator {
  using value_type = T;
  ScratchAllocator() = default;
  template <typename U>
  ScratchAllocator(const ScratchAllocator<U>&) noexcept {}
  T* allocate(std::size_t count) {
    if (!AllocationAllowed()) throw std::bad_alloc();
    return std::allocator<T>{}.allocate(count);
  }
  void deallocate(T* pointer, std::size_t count) noexcept { std::allocator<T>{}.deallocate(pointer, count); }
  friend bool operator==(const ScratchAllocator&, const ScratchAllocator&) { return true; }
};

template <typename T>
using ScratchVector = std::vector<T, ScratchAllocator<T>>;

}  // namespace sarn::engine
