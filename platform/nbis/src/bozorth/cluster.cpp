#include "bozorth/cluster.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "bozorth/angles.h"
#include "bozorth/bozorth_params.h"

namespace sarn::nbis::bozorth {
namespace {

constexpr int kPoints = kMaxListPoints;

uint16_t Key(int probe, int gallery) { return static_cast<uint16_t>(probe * kPoints + gallery); }

// Link counts per rotation summed over the rotation window, for every centre 0..359.
std::array<int, 360> RotationSupport(std::span<const PairLink> links) {
  std::array<int, 360> histogram{};
  for (const PairLink& link : links) ++histogram[link.rotation];
  std::array<int, 360> support{};
  int sum = 0;
  for (int d = -kRotationWindowDeg; d <= kRotationWindowDeg; ++d) sum += histogram[WrapDegrees360(d)];
  for (int centre = 0; centre < 360; ++centre) {
    support[centre] = sum;
    sum -= histogram[WrapDegrees360(centre - kRotationWindowDeg)];
    sum += histogram[WrapDegrees360(centre + kRotationWindowDeg + 1)];
  }
  return support;
}

// The best-supported rotations, each at least two windows from the others.
std::vector<int> RotationPeaks(std::span<const PairLink> links) {
  std::array<int, 360> support = RotationSupport(links);
  std::vector<int> peaks;
  for (int k = 0; k < kRotationCandidates; ++k) {
    int best = -1;
    for (int centre = 0; centre < 360; ++centre)
      if (support[centre] > 0 && (best < 0 || support[centre] > support[best])) best = centre;
    if (best < 0) break;
    peaks.push_back(best);
    for (int d = -2 * kRotationWindowDeg; d <= 2 * kRotationWindowDeg; ++d) support[WrapDegrees360(best + d)] = 0;
  }
  return peaks;
}

struct Correspondence {
  std::array<int16_t, kPoints> galleryOf;
  std::array<bool, kPoints> galleryUsed;
};

// One-to-one correspondences chosen greedily by the number of links that vote for them.
void ChooseCorrespondences(ClusterScratch& s, Correspondence& c) {
  c.galleryOf.fill(-1);
  c.galleryUsed.fill(false);
  std::sort(s.touched.begin(), s.touched.end(), [&](uint16_t a, uint16_t b) {
    return s.votes[a] != s.votes[b] ? s.votes[a] > s.votes[b] : a < b;
  });
  for (uint16_t key : s.touched) {
    int probe = key / kPoints, gallery = key % kPoints;
    if (c.galleryOf[probe] >= 0 || c.galleryUsed[gallery]) continue;
    c.galleryOf[probe] = static_cast<int16_t>(gallery);
    c.galleryUsed[gallery] = true;
  }
}

int Root(std::array<int16_t, kPoints>& parent, int i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

// Links of the largest connected component among the links both of whose correspondences were chosen.
int LargestComponent(std::span<const PairLink* const> links, const Correspondence& c) {
  std::array<int16_t, kPoints> parent;
  std::iota(parent.begin(), parent.end(), int16_t{0});
  auto kept = [&](const PairLink* l) {
    return c.galleryOf[l->probeFirst] == l->galleryFirst && c.galleryOf[l->probeSecond] == l->gallerySecond;
  };
  for (const PairLink* l : links)
    if (kept(l)) parent[Root(parent, l->probeFirst)] = static_cast<int16_t>(Root(parent, l->probeSecond));
  std::array<int, kPoints> count{};
  int best = 0;
  for (const PairLink* l : links)
    if (kept(l)) best = std::max(best, ++count[Root(parent, l->probeFirst)]);
  return best;
}

int ScoreAtRotation(std::span<const PairLink> links, int centre, ClusterScratch& s) {
  s.selected.clear();
  s.touched.clear();
  for (const PairLink& link : links) {
    if (AngleDistance(link.rotation, centre) > kRotationWindowDeg) continue;
    s.selected.push_back(&link);
    for (uint16_t key : {Key(link.probeFirst, link.galleryFirst), Key(link.probeSecond, link.gallerySecond)})
      if (s.votes[key]++ == 0) s.touched.push_back(key);
  }
  Correspondence correspondence;
  ChooseCorrespondences(s, correspondence);
  for (uint16_t key : s.touched) s.votes[key] = 0;
  return LargestComponent(s.selected, correspondence);
}

}  // namespace

int ScoreLinks(std::span<const PairLink> links, ClusterScratch& scratch) {
  if (links.empty()) return 0;
  scratch.votes.resize(kPoints * kPoints);
  int best = 0;
  for (int centre : RotationPeaks(links)) best = std::max(best, ScoreAtRotation(links, centre, scratch));
  return best;
}

}  // namespace sarn::nbis::bozorth
