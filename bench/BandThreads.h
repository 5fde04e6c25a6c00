// The shared row-band pool limited to a benchmark's thread count while the holder lives: 1 runs every band on the
// calling thread, 0 lets the bands use every thread of the pool.
#pragma once

#include "core/RowBands.h"

namespace sarn::bench {

class BandThreads {
 public:
  explicit BandThreads(long threads)
      : count_(threads <= 0 ? Pool().Workers() + 1 : static_cast<unsigned>(threads)) {
    Pool().LimitThreads(count_);
  }
  ~BandThreads() { Pool().LimitThreads(Pool().Workers() + 1); }
  BandThreads(const BandThreads&) = delete;
  BandThreads& operator=(const BandThreads&) = delete;

  unsigned Count() const { return count_; }

 private:
  static core::RowBandPool& Pool() { return core::SharedRowBands(); }
  unsigned count_;
};

}  // namespace sarn::bench
