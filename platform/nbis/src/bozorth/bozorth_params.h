// Tuning of the bozorth3 matcher, all in one place.
#pragma once

#include <cstddef>

namespace sarn::nbis::bozorth {

// Pairs of minutiae farther apart than this take no part in a pair table.
inline constexpr int kMaxPairDistancePx = 125;

// Distances are held in sixteenths of a pixel.
inline constexpr int kDistanceScale = 16;

// Two pairs are compatible when their lengths differ by at most this share of their mean length (percent),
// skin stretching with the distance it spans ...
inline constexpr int kDistanceTolerancePercent = 12;
// ... plus this many sixteenths of a pixel for the minutiae's own placement error,
inline constexpr int kMinDistanceTolerance = 16;
// A link is tight when the lengths differ by at most this share (percent) plus the least tolerance: skin
// distortion changes short spans little, so near neighbours of a true correspondence link tightly.
inline constexpr int kTightDistanceTolerancePercent = 3;
inline constexpr int kTightMinDistanceTolerance = 16;
// and the angles of both minutiae to the joining line differ by at most this (degrees).
inline constexpr int kAngleToleranceDeg = 11;

// Pair links that agree on one rotation lie within this many degrees of the cluster's rotation.
inline constexpr int kRotationWindowDeg = 14;
// Correspondences of a cluster lie within this distance of the placement most of them agree on (pixels) ...
inline constexpr double kPlacementTolerancePx = 14.0;
// ... widened by this share (percent) of their distance from the correspondence that placement is read at, as
// skin distortion grows away from where two impressions agree.
inline constexpr int kPlacementGrowthPercent = 15;

// ... and turn their own direction by the placement's rotation within this many degrees.
inline constexpr int kDirectionToleranceDeg = 22;

// Each correspondence of a cluster takes part in at least this many of its links, this many of them tight.
inline constexpr int kMinLinksPerCorrespondence = 4;
inline constexpr int kMinTightLinksPerCorrespondence = 4;

// A cluster's score loses this share (percent) of the pairs of its correspondences that could have linked and
// did not, beyond the share that distortion and misplaced minutiae leave unlinked in a true cluster.
inline constexpr int kMissedLinkPenaltyPercent = 100;
inline constexpr int kFreeMissedLinkPercent = 40;

// Rotation peaks tried when forming the cluster.
inline constexpr int kRotationCandidates = 3;

// Links collected per comparison at most (bounds memory on degenerate lists such as lattices).
inline constexpr size_t kMaxPairLinks = size_t{1} << 20;

// Upper bound of list length the matcher takes.
inline constexpr int kMaxListPoints = 200;

// ---- Local structures: each minutia's neighbourhood as a bit code, to seed and grow correspondences ----

// Neighbours within this half-width of a square around the minutia, turned to the minutia's own direction,
// make up its local code (pixels).
inline constexpr int kCodeRadiusPx = 72;
// The square is cut into this many cells a side (one 64-bit word per direction band) ...
inline constexpr int kCodeGridSide = 8;
// ... and a neighbour sets every cell whose centre lies within this many tenths of a cell of it, so that a
// neighbour moved by skin distortion or a turned minutia direction still meets its cells.
inline constexpr int kCodeSpreadTenths = 10;
// Neighbour directions relative to the minutia's fall into this many bands, ...
inline constexpr int kCodeDirectionBands = 4;
// ... a neighbour also setting the next band when its direction lies this close to the border (degrees).
inline constexpr int kCodeDirectionSpreadDeg = 25;
// A code with fewer bits set than this (too few neighbours) seeds nothing.
inline constexpr int kMinCodeBits = 8;

// Each probe minutia keeps this many best gallery candidates by local similarity (this many where both lists
// are short: a sparse print's neighbourhoods hold few neighbours, so its true partner ranks lower), ...
inline constexpr int kCandidatesPerProbe = 3;
inline constexpr int kShortListCandidatesPerProbe = 4;
static_assert(kShortListCandidatesPerProbe >= kCandidatesPerProbe);
// ... those at least this similar (per mille, 2 |a & b| / (|a| + |b|) of the two codes).
inline constexpr int kMinCandidateSimilarity = 250;
// Growth starts in turn from each of this many best candidates not taken by an earlier grown set.
inline constexpr int kGrowthSeeds = 6;

// A candidate may join a grown set when an accepted correspondence lies this close to it in the probe (pixels).
inline constexpr int kGrowthReachPx = 80;
// The set's placement is a similarity (turn, scale within this share either way, percent, and shift) ...
inline constexpr int kGrowthMaxScalePercent = 125;
// ... drawn towards an affine map as the set spreads: the ridge weighs as one correspondence this far from the
// set's centre (pixels), so that skin stretched more one way than the other is followed.
inline constexpr int kGrowthRidgePx = 40;
// A candidate is carried into the gallery by the placement from each of this many nearest accepted
// correspondences, ...
inline constexpr int kGrowthAnchors = 6;
// ... weighted 1 / (d^2 + this^2) by their distance d (pixels), so that local distortion is followed.
inline constexpr int kGrowthAnchorSoftPx = 40;
// Its own direction turns as the placement does within this many degrees (detected directions vary much) ...
inline constexpr int kGrowthDirectionToleranceDeg = 22;
// ... and it lies within this distance of where it is carried (pixels) ...
inline constexpr int kGrowthMinTolerancePx = 4;
// ... widened by this share (percent) of its distance to the nearest accepted correspondence, ...
inline constexpr int kGrowthTolerancePercent = 10;
// ... and, while the set is small and its turn rests on few directions, by this share divided by the square of
// the set's size (percent).
inline constexpr int kGrowthSeedTolerancePercent = 30;

// A grown set of fewer correspondences than this scores nothing.
inline constexpr int kGrowthMinCorrespondences = 6;
// A grown set scores its near pairs (within the pair distance in both lists), each weighing the mean of its two
// correspondences' weights, times the square of the share of the minutiae inside the set's outline that it pairs
// (chance sets leave many out), times this share (percent), on the pair-link score's scale.
inline constexpr int kGrowthScorePercent = 120;
// A grown set's score above this grows at half the rate, so that the score of a print against itself does not
// dwarf what a distorted impression of it gets.
inline constexpr int kGrowthScoreKnee = 100;
// Short lists offer chance few candidates, so a grown set of theirs is rarer by chance than one of the same size
// from long lists: a set's score grows by this many minutiae over the geometric mean of the two list lengths
// where that mean is shorter, ...
inline constexpr int kGrowthListReference = 40;
// ... by at most this share (percent).
inline constexpr int kGrowthListBoostMaxPercent = 200;
// A correspondence's weight in its pairs: this share (percent) for being in the set, the rest by how well it
// sits, 1 - (distance from where it is carried / what is allowed)^2, ...
inline constexpr int kGrowthFitFloorPercent = 50;
// ... times this share (percent) for being in the set, the rest by how alike the two neighbourhoods are.
inline constexpr int kGrowthLikenessFloorPercent = 50;
// Pair-link clusters are looked for only when the grown correspondences score at least this much: where
// neighbourhoods agree nowhere, pair links add nothing (and cost most of a comparison).
inline constexpr int kPairLinkGateScore = 6;
// Lists whose lengths' geometric mean is below this are short: they are looked at for pair-link clusters
// whatever they grew (a sparse print's overlap may hold too few alike neighbourhoods to grow a set, and its links
// cost little), keep more candidates per probe minutia, and are grown from the gallery's side as well (which side
// seeds a sparse overlap's only alike neighbourhoods decides whether a set grows at all).
inline constexpr int kShortList = 36;

// ---- Consolidation: the best correspondences found, carried over the whole overlap by a smooth map ----

// A set of fewer correspondences than this is not consolidated, nor does a consolidated set this small score.
inline constexpr int kConsolidateMinSeed = 10;
// The map is an affine placement drawn towards a similarity as if by correspondences this far from the set's
// centre (pixels), ...
inline constexpr int kConsolidateRidgePx = 40;
// ... bent by each correspondence's residual spread by a Gaussian kernel of this width (pixels), ...
inline constexpr int kConsolidateKernelPx = 50;
// ... the bend drawn towards none as if by this share (percent) of a correspondence with no residual.
inline constexpr int kConsolidatePriorWeightPercent = 30;
// A probe minutia pairs with a gallery minutia within this distance of where the map carries it (pixels), ...
inline constexpr int kConsolidateRadiusPx = 6;
// ... widened by this share (percent) of its distance to the nearest correspondence the map rests on, ...
inline constexpr int kConsolidateRadiusPercent = 6;
// ... whose direction turns as the map does within this many degrees.
inline constexpr int kConsolidateDirectionToleranceDeg = 25;
// The map is refitted to the pairs found and the minutiae paired again this many times in all.
inline constexpr int kConsolidateRounds = 2;
// A consolidated set scores this much per correspondence, times the share of the minutiae in the area both
// impressions cover that it pairs beyond this share (percent), which alike fingers reach by chance, as a share of
// what lies above it; ...
inline constexpr int kConsolidatePairScore = 12;
inline constexpr int kConsolidateChanceSharePercent = 50;
// ... the score growing at half the rate above this.
inline constexpr int kConsolidateScoreKnee = 100;
// A set of at least kConsolidateMinSeed correspondences that no smooth map carries over the overlap (every set
// consolidated to nothing) is a local likeness, such as alike fingers share, rather than a match: the score is
// this share (percent) of what the set scored.
inline constexpr int kUnconfirmedScorePercent = 50;

}  // namespace sarn::nbis::bozorth
