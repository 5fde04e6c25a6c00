// Tuning of the bozorth3 matcher, all in one place.
#pragma once

#include <cstddef>

namespace sarn::nbis::bozorth {

// Pairs of minutiae farther apart than this take no part in a pair table.
inline constexpr int kMaxPairDistancePx = 125;

// Distances are held in sixteenths of a pixel.
inline constexpr int kDistanceScale = 16;

// Two pairs are compatible when their lengths differ by at most this share of their mean length (percent) ...
inline constexpr int kDistanceTolerancePercent = 5;
// ... or by this many sixteenths of a pixel, whichever is larger,
inline constexpr int kMinDistanceTolerance = 24;
// and the angles of both minutiae to the joining line differ by at most this (degrees).
inline constexpr int kAngleToleranceDeg = 11;

// Pair links that agree on one rotation lie within this many degrees of the cluster's rotation.
inline constexpr int kRotationWindowDeg = 14;
// Correspondences of a cluster lie within this distance of the placement most of them agree on (pixels).
inline constexpr double kPlacementTolerancePx = 14.0;

// ... and turn their own direction by the placement's rotation within this many degrees.
inline constexpr int kDirectionToleranceDeg = 22;

// Each correspondence of a cluster takes part in at least this many of its links.
inline constexpr int kMinLinksPerCorrespondence = 4;

// A cluster's score loses this share (percent) of the pairs of its correspondences that could have linked and
// did not.
inline constexpr int kMissedLinkPenaltyPercent = 100;

// Rotation peaks tried when forming the cluster.
inline constexpr int kRotationCandidates = 3;

// Links collected per comparison at most (bounds memory on degenerate lists such as lattices).
inline constexpr size_t kMaxPairLinks = size_t{1} << 20;

// Upper bound of list length the matcher takes.
inline constexpr int kMaxListPoints = 200;

}  // namespace sarn::nbis::bozorth
