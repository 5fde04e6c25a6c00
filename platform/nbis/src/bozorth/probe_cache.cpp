#include "bozorth/probe_cache.h"

#include <algorithm>

namespace sarn::nbis::bozorth {
namespace {

std::vector<int> Flatten(const xyt_struct& list) {
  std::vector<int> flat;
  flat.reserve(1 + 3 * static_cast<size_t>(list.nrows));
  flat.push_back(list.nrows);
  flat.insert(flat.end(), list.xcol, list.xcol + list.nrows);
  flat.insert(flat.end(), list.ycol, list.ycol + list.nrows);
  flat.insert(flat.end(), list.thetacol, list.thetacol + list.nrows);
  return flat;
}

bool SameContents(const std::vector<int>& copy, const xyt_struct& list) {
  if (copy.empty() || copy[0] != list.nrows) return false;
  size_t n = static_cast<size_t>(list.nrows);
  const int* at = copy.data() + 1;
  return std::equal(list.xcol, list.xcol + n, at) && std::equal(list.ycol, list.ycol + n, at + n) &&
         std::equal(list.thetacol, list.thetacol + n, at + 2 * n);
}

}  // namespace

XytColumns ColumnsOf(const xyt_struct& list) {
  size_t n = static_cast<size_t>(list.nrows);
  return XytColumns{{list.xcol, n}, {list.ycol, n}, {list.thetacol, n}};
}

int ProbeCache::Prepare(const xyt_struct& list, Reading reading) {
  source_ = nullptr;
  probe_.reset();
  copy_ = Flatten(list);
  probe_ = std::make_shared<const PreparedProbe>(ColumnsOf(list), reading);
  source_ = &list;
  return probe_->PairCount();
}

bool ProbeCache::Holds(int probeLength, const xyt_struct& list, Reading reading) const {
  return probe_ && source_ == &list && probe_->PairCount() == probeLength && probe_->ReadingUsed() == reading &&
         SameContents(copy_, list);
}

ProbeCache& ProbeCache::ForThisThread() {
  thread_local ProbeCache cache;
  return cache;
}

}  // namespace sarn::nbis::bozorth
