// C entry points of the bozorth3 matcher, over the prepared-probe matcher and the pruning rule.
#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "bozorth/bozorth_params.h"
#include "bozorth/matcher.h"
#include "bozorth/probe_cache.h"
#include "bozorth/prune.h"
#include "nbis/bozorth_pairings.h"
#include "nbis/nbis.h"

namespace {

using namespace sarn::nbis::bozorth;

bool ValidList(const xyt_struct* list) {
  return list && list->nrows >= 0 && list->nrows <= MAX_BOZORTH_MINUTIAE;
}

Reading CurrentReading() { return m1_xyt ? Reading::YDown : Reading::YUp; }

xyt_struct* PruneToNewList(const xytq_struct& loaded) {
  std::vector<QualityPoint> points(static_cast<size_t>(loaded.nrows));
  for (size_t i = 0; i < points.size(); ++i)
    points[i] = QualityPoint{loaded.xcol[i], loaded.ycol[i], loaded.thetacol[i], loaded.qualitycol[i]};
  int keep = std::clamp(max_minutiae, 0, MAX_BOZORTH_MINUTIAE);
  points = PrunePoints(std::move(points), keep);
  auto* list = static_cast<xyt_struct*>(std::calloc(1, sizeof(xyt_struct)));
  if (!list) return nullptr;
  list->nrows = static_cast<int>(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    list->xcol[i] = points[i].x;
    list->ycol[i] = points[i].y;
    list->thetacol[i] = points[i].theta;
  }
  return list;
}

}  // namespace

extern "C" {

struct xyt_struct *bz_prune(struct xytq_struct *xytq_s, int /*verbose_load_flag*/) {
  if (!xytq_s || xytq_s->nrows < 0 || xytq_s->nrows > MAX_FILE_MINUTIAE) return nullptr;
  try {
    return PruneToNewList(*xytq_s);
  } catch (...) {
    return nullptr;
  }
}

int bozorth_probe_init(struct xyt_struct *pstruct) {
  if (!ValidList(pstruct)) return NBIS_BOZORTH_BAD_ARGUMENT;
  try {
    return ProbeCache::ForThisThread().Prepare(*pstruct, CurrentReading());
  } catch (...) {
    return NBIS_BOZORTH_BAD_ARGUMENT;
  }
}

int bz_match_score(int probe_len, struct xyt_struct *pstruct, struct xyt_struct *gstruct) {
  if (!ValidList(pstruct) || !ValidList(gstruct)) return NBIS_BOZORTH_BAD_ARGUMENT;
  try {
    ProbeCache& cache = ProbeCache::ForThisThread();
    Reading reading = CurrentReading();
    if (!cache.Holds(probe_len, *pstruct, reading)) cache.Prepare(*pstruct, reading);
    return MatchScore(cache.Probe(), ColumnsOf(*gstruct), min_computable_minutiae, cache.Scratch());
  } catch (...) {
    return NBIS_BOZORTH_BAD_ARGUMENT;
  }
}

}  // extern "C"

namespace sarn::nbis {

int CompareWithPairings(const xyt_struct& probe, const xyt_struct& gallery, std::vector<MinutiaPairing>& pairings) {
  pairings.clear();
  if (!ValidList(&probe) || !ValidList(&gallery)) return NBIS_BOZORTH_BAD_ARGUMENT;
  try {
    const Reading reading = CurrentReading();
    const PreparedProbe prepared(ColumnsOf(probe), reading);
    MatchScratch scratch;
    std::vector<PointPairing> found;
    const int score = MatchScore(prepared, ColumnsOf(gallery), min_computable_minutiae, scratch, &found);
    for (const PointPairing& p : found) pairings.push_back(MinutiaPairing{p.probe, p.gallery});
    return score;
  } catch (...) {
    pairings.clear();
    return NBIS_BOZORTH_BAD_ARGUMENT;
  }
}

}  // namespace sarn::nbis
