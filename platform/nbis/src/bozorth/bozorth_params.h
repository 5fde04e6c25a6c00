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

}  // namespace sarn::nbis::bozorth
