// A second look at the best correspondences a comparison found: a smooth map of the skin between the two
// impressions is fitted to them (an affine placement with the residuals of its correspondences spread to their
// surroundings), every minutia of the probe is carried by it and paired with the gallery minutia it lands on, and
// the pairs are scored against the minutiae of the area both impressions cover.
#pragma once

#include <span>
#include <vector>

#include "bozorth/cluster.h"
#include "bozorth/outline.h"
#include "bozorth/pair_table.h"

namespace sarn::nbis::bozorth {

// How much a correspondence at one probe minutia bends the map at another (a Gaussian of their distance): filled
// as needed and kept while the probe's points stay the same, as a probe is compared with many galleries.
class ProbeKernel {
 public:
  // Starts over when the points are not those the weights were found for.
  void Use(std::span<const MatcherPoint> probe);
  // The weight between probe points p and q, `d2` apart squared.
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
  ProbeKernel kernel;
  std::vector<PointPairing> set;
  struct Rest {
    size_t probe;          // index of the correspondence's probe point
    PlanePoint at;         // that point
    PlanePoint residual;   // gallery point less where the affine placement carries it
  };
  std::vector<Rest> rests;          // per correspondence of the set the map rests on
  std::vector<PlanePoint> carried;  // per probe point: where the map carries it
  std::vector<PlanePoint> gallery;
  std::vector<int> inSet;           // per probe point: its correspondence in the set, or -1
  std::vector<uint8_t> probeTaken, galleryTaken;
  struct Option {
    int probe;
    int gallery;
    double share;  // distance from where it was carried, as a share of what is allowed
  };
  std::vector<Option> options;
};

// The score of the consolidated correspondences on the pair-link score's scale; 0 when the seed or the
// consolidated set is smaller than the least size. When `pairings` is given it receives the consolidated set.
int ConsolidatedScore(std::span<const MatcherPoint> probe, std::span<const MatcherPoint> gallery,
                      std::span<const PointPairing> seed, ConsolidationScratch& scratch,
                      std::vector<PointPairing>* pairings = nullptr);

}  // namespace sarn::nbis::bozorth
