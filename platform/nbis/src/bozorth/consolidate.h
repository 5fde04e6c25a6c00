// A second look at the best correspondences a comparison found: a smooth map of the skin between the two
// impressions is fitted to them both ways (an affine placement with the residuals of its correspondences spread to
// their surroundings), minutiae are paired where either list's map carries them onto each other, and the pairs are
// scored against the minutiae of the area both impressions cover: the same whichever list is the probe.
#pragma once

#include <span>
#include <vector>

#include "bozorth/cluster.h"
#include "bozorth/outline.h"
#include "bozorth/pair_table.h"

namespace sarn::nbis::bozorth {

// How much a correspondence at one minutia bends the map at another of the same list (a Gaussian of their
// distance): filled as needed and kept while the list's points stay the same, as a probe is compared with many
// galleries.
class PointKernel {
 public:
  // Starts over when the points are not those the weights were found for.
  void Use(std::span<const MatcherPoint> points);
  // The weight between points p and q, `d2` apart squared.
  double Weight(size_t p, size_t q, double d2) {
    double& w = weights_[p * points_.size() + q];
    if (w < 0) w = weights_[q * points_.size() + p] = Gaussian(d2);
    return w;
  }
  static double Gaussian(double d2);

 private:
  std::vector<MatcherPoint> points_;
  std::vector<double> weights_;  // row by row; negative: not yet found
};

// Working storage reused between comparisons.
struct ConsolidationScratch {
  struct Rest {
    size_t probe;          // index of the correspondence's point on the map's own side
    PlanePoint at;         // that point
    PlanePoint residual;   // the other side's point less where the affine placement carries it
  };
  // What a map from one list to the other keeps: it is fitted both ways, from the probe and from the gallery.
  struct Side {
    PointKernel kernel;
    std::vector<Rest> rests;          // per correspondence of the set the map rests on
    std::vector<PlanePoint> carried;  // per point of the map's own list: where the map carries it
    std::vector<double> allowed;      // ... and how far from there it may pair (pixels)
    std::vector<int> inSet;           // per point: its correspondence in the set, or -1
  };
  Side forward, backward;
  std::vector<PointPairing> set, reversed;  // the set, and the same seen from the gallery
  std::vector<PlanePoint> carried;
  std::vector<PlanePoint> gallery;
  std::vector<uint8_t> probeTaken, galleryTaken;
  struct Option {
    int probe;
    int gallery;
    double share;  // mean distance from where either map carried it, as a share of what is allowed
  };
  std::vector<Option> options;
};

// The score of the consolidated correspondences on the pair-link score's scale; 0 when the seed or the
// consolidated set is smaller than the least size. When `pairings` is given it receives the consolidated set.
int ConsolidatedScore(std::span<const MatcherPoint> probe, std::span<const MatcherPoint> gallery,
                      std::span<const PointPairing> seed, ConsolidationScratch& scratch,
                      std::vector<PointPairing>* pairings = nullptr);

}  // namespace sarn::nbis::bozorth
