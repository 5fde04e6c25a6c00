// Scratch arrays whose entries are all written before they are read: left unset, so that the thread which
// allocates them does not zero them all before the row bands start.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

#include "../Allocation.h"

namespace sarn::engine {

template <typename T>
std::unique_ptr<T[]> MakeUnsetScratch(std::size_t count) {
  if (!AllocationAllowed()) throw std::bad_alloc();
  return std::unique_ptr<T[]>(new T[count]);
}

}  // namespace sarn::engine
