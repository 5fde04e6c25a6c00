// This thread's prepared probe, kept with a copy of the list it came from so that a changed list is noticed.
#pragma once

#include <memory>
#include <vector>

#include "bozorth/matcher.h"
#include "bozorth/prepared_probe.h"
#include "nbis/nbis.h"

namespace sarn::nbis::bozorth {

class ProbeCache {
 public:
  // Prepares the list as this thread's probe; returns its pair count.
  int Prepare(const xyt_struct& list, Reading reading);
  // Whether the prepared probe is the one of this list (same pointer, same contents, same reading and length).
  bool Holds(int probeLength, const xyt_struct& list, Reading reading) const;
  const PreparedProbe& Probe() const { return *probe_; }
  MatchScratch& Scratch() { return scratch_; }

  // The calling thread's cache.
  static ProbeCache& ForThisThread();

 private:
  const xyt_struct* source_ = nullptr;
  std::vector<int> copy_;
  std::shared_ptr<const PreparedProbe> probe_;
  MatchScratch scratch_;
};

// The columns of a list whose count has been checked.
XytColumns ColumnsOf(const xyt_struct& list);

}  // namespace sarn::nbis::bozorth
