// Generalisation: three templates of one finger merged into one. Every template is compared with every other in
// both directions; the one with the most one-to-one minutia correspondences becomes the reference, the other two
// are brought into its frame, corresponding minutiae are averaged and contested ones are taken from the template
// that holds most of a contested group.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/EngineContext.h"
#include "engine/EngineFeatures.h"
#include "engine/EngineTemplate.h"

namespace sarn::engine {

// A minutia correspondence of a directed comparison (A, B): the index in A, then the index in B.
struct IndexPair {
  int32_t first;
  int32_t second;
  bool operator==(const IndexPair&) const = default;
};
using Correspondences = std::vector<IndexPair>;

// Merges the two directions of one template pair: X of (A, B), Y of (B, A). Afterwards both hold the same
// one-to-one correspondences in their own orientation, and the contested ones sit in the conflict lists.
void EngineMergeCorrespondences(Correspondences& x, Correspondences& y, Correspondences& xConflicts,
                                Correspondences& yConflicts);

// The three working lists of a merge: P links the reference to X, Q the reference to Y, R links X to Y.
struct MergeLists {
  Correspondences p, q, r;
  Correspondences pConflicts, qConflicts, rConflicts;
};

// Moves every correspondence that touches a minutia of a conflict into its list's conflicts, until none moves.
void EngineSpreadConflicts(MergeLists& lists);

// Groups the conflicts by linked minutiae (the lists are emptied). Labels count up from 0; -1 is none.
struct MergeLabels {
  std::vector<int32_t> reference, x, y;
  int32_t count = 0;
};
MergeLabels EngineLabelConflicts(MergeLists& lists, int32_t referenceCount, int32_t xCount, int32_t yCount);

// The circular mean of two or three directions 0..239.
int32_t EngineCircularMean(std::span<const int32_t> directions);

// The merged minutiae: each label's minutiae from the template holding most of them (on a tie the first in the
// order of the three inputs, of which the reference is number `referenceIndex` and X and Y the others in their
// order), then the averages of the correspondences of P (with Q's partner when there is one), of Q and of R.
void EngineAssembleMerged(const EngineFeatures& reference, const EngineFeatures& x, const EngineFeatures& y,
                          int32_t referenceIndex, MergeLists& lists, const MergeLabels& labels,
                          EngineFeatures& result);

// Span form: the three templates with their lengths; `out` holds at least kEngineTemplateMaxBytes. The index of
// the reference template (0..2), -1 when the templates do not agree, or -3 no context, -1000 busy, -5 a count
// other than 3, a malformed template or a short `out`, -4 a NULL template, `out` or `outSize`, -2 memory short.
// `out` and `outSize` are written only on success.
int32_t EngineGeneralize(std::span<const std::span<const uint8_t>> templates, std::span<uint8_t> out,
                         int32_t* outSize, EngineContext* ctx);
// C form: each template is read at most kEngineTemplateMaxBytes far.
int32_t EngineGeneralize(int32_t count, const uint8_t* const templates[3], EngineTemplate* out, int32_t* outSize,
                         EngineContext* ctx);

}  // namespace sarn::engine
