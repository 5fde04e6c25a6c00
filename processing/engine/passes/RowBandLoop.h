// Row loops of the passes split into bands that run side by side on the shared row-band pool. A row may only be
// computed from inputs that no row of the same loop writes, so the bytes are the same for any number of threads.
// Scratch memory a band takes comes from the engine's allocator; a shortage in any band reaches the caller.
#pragma once

#include "core/RowBands.h"

namespace sarn::engine {

// The fewest rows a band of a plain row loop gets.
inline constexpr int kMinBandRows = 16;

// Calls row(y) for every y in [0, rows).
template <typename Row>
void ForEachRowInBands(int rows, const Row& row) {
  core::ForEachRowBand(rows, kMinBandRows, [&row](int first, int end) {
    for (int y = first; y < end; ++y) row(y);
  });
}

}  // namespace sarn::engine
