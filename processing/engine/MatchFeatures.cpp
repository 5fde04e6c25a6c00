// The comparison of two prepared sides: candidate pair votes, rotation, translation and the final evaluation.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "MatchData.h"
#include "Saturating.h"

namespace sarn::engine {
namespace {

constexpr int32_t kRotationSmoothing = 4;  // bins each side
constexpr int32_t kRotationWindow = 10;    // bins each side of the peak
constexpr int32_t kRotationFloor = 20;
constexpr int32_t kShiftSmoothingBelow = 5;
constexpr int32_t kShiftSmoothingAbove = 4;
constexpr int32_t kShiftWindow = 10;
constexpr int32_t kShiftLimit = 1024;
constexpr int32_t kHeaderScale = 255;
constexpr int32_t kHeaderFull = 240;

// Directions and relative angles are 0..239.
int32_t TurnDifference(int32_t a, int32_t b) {
  const int32_t d = std::abs(a - b);
  return d > kLineTurn ? kEngineFullTurn - d : d;
}

int32_t LineDifference(int32_t a, int32_t b) {
  const int32_t d = std::abs(a - b) % kLineTurn;
  return d > kLineTurn / 2 ? kLineTurn - d : d;
}

int64_t Magnitude(int64_t v) { return v < 0 ? -v : v; }

// EngineDistance of three terms, through a table of the halving search by sum of squares for small terms.
constexpr int32_t kTabledSquares = 4096;
int32_t Distance3(int32_t a, int32_t b, int32_t c) {
  static const std::vector<int16_t> table = [] {
    std::vector<int16_t> values(kTabledSquares);
    for (int32_t sum = 0; sum < kTabledSquares; ++sum) values[sum] = static_cast<int16_t>(EngineDistanceOfSquares(sum));
    return values;
  }();
  if (a < 64 && b < 64 && c < 64) {
    const int32_t sum = a * a + b * b + c * c;
    if (sum < kTabledSquares) return table[sum];
  }
  return EngineDistance(a, b, c);
}

int32_t Normalised(int64_t total, const MatchSettings& s) {
  return Saturate((static_cast<__int128>(total) * s.slope + s.offset + 500) / 1000);
}

int32_t CountScaled(int64_t total, int64_t entries, const MatchSettings& s) {
  if (entries > s.knee) return ScaledBy(s.scaleAboveKnee, Saturate(total), entries);
  return Saturate(total * 2);
}

class Comparison {
 public:
  Comparison(MatchData& data, const MatchSide& reference, MatchSide& search, const MatchSettings& settings)
      : data_(data), r_(reference), s_(search), rm_(reference.features->minutiae),
        sm_(search.features->minutiae), settings_(settings),
        base_(Saturate((int64_t{settings.angleTolerance} + settings.lengthTolerance) * 600 / 1000)) {}

  int32_t Run(int32_t threshold, EngineMatchResult* result, bool withPairs) {
    if (Normalised(Entries(CollectCandidates()), settings_) < threshold) return 0;
    const int32_t rotation = EstimateRotation();
    Turn(rotation);
    if (result != nullptr) result->rotation = rotation;
    if (Normalised(Entries(VoteTranslation()), settings_) < threshold) return 0;
    const int32_t dx = EstimateShift(data_.shiftX);
    const int32_t dy = EstimateShift(data_.shiftY);
    Move(dx, dy);
    if (result != nullptr) {
      result->shiftX = dx;
      result->shiftY = dy;
    }
    int64_t total = Entries(Evaluate(withPairs ? result : nullptr));
    total = WeightedTotal(total);
    return std::max(Normalised(total, settings_), 0);
  }

 private:
  int64_t Entries(int64_t total) const {
    return CountScaled(total, static_cast<int64_t>(r_.entries.size()), settings_);
  }

  // The core and quality weighting of an agreeing pair's score.
  int32_t Weighted(const PairEntry& a, const PairEntry& b, int32_t s) const {
    if (r_.coreInUse && s_.coreInUse) {
      s = ScaledBy(s, int64_t{CoreWeight(a.first, b.first)} * CoreWeight(a.second, b.second),
                   settings_.coreDivisor);
    }
    if (settings_.weighByQuality != 0 && s > 0 && QualitiesKnown(a, b)) {
      s = ScaledBy(s, int64_t{QualityWeight(a.first, b.first)} * QualityWeight(a.second, b.second),
                   settings_.qualityDivisor);
    }
    return s;
  }

  int32_t CoreWeight(int32_t ri, int32_t si) const {
    const int64_t apart = Magnitude(int64_t{r_.coreDistance[ri]} - s_.coreDistance[si]) - settings_.coreSlack;
    return Saturate(std::max<int64_t>(settings_.coreCeiling - std::max<int64_t>(apart, 0), 0));
  }

  bool QualitiesKnown(const PairEntry& a, const PairEntry& b) const {
    return rm_.quality[a.first] != kEngineNoQuality && rm_.quality[a.second] != kEngineNoQuality &&
           sm_.quality[b.first] != kEngineNoQuality && sm_.quality[b.second] != kEngineNoQuality;
  }

  int32_t QualityWeight(int32_t ri, int32_t si) const {
    const int64_t apart = Magnitude(int64_t{rm_.quality[ri]} - sm_.quality[si]);
    return Saturate(std::max<int64_t>(settings_.qualityCeiling - apart, 0));
  }

  void Vote(int32_t ri, int32_t si, int32_t s) {
    int32_t& bin = data_.rotationVotes[Wrapped(int64_t{rm_.direction[ri]} - sm_.direction[si], kEngineFullTurn)];
    bin = SaturatingAdd(bin, s);
  }

  // Step 1: the raw total of the best candidate per reference entry.
  int64_t CollectCandidates() {
    data_.candidates.clear();
    data_.rotationVotes.fill(0);
    FlattenSearchBuckets();
    const int32_t t = settings_.angleTolerance;
    const int32_t visited = static_cast<int32_t>(std::clamp<int64_t>(int64_t{t} * 2 - 1, 0, kEngineFullTurn));
    int64_t total = 0;
    for (int32_t bucket = 0; bucket < kEngineFullTurn; ++bucket) {
      if (visited == 0) break;
      // The visited buckets, in order from bucket - T + 1, are one or two runs of the flat list.
      const int32_t low = Wrapped(int64_t{bucket} - t + 1, kEngineFullTurn);
      const int32_t high = low + visited;  // exclusive, may pass 240
      for (const int32_t ai : r_.buckets[bucket]) {
        const PairEntry& a = r_.entries[ai];
        int32_t best = 0;
        if (high <= kEngineFullTurn) {
          ScanRun(a, ai, flatStart_[low], flatStart_[high], best);
        } else {
          ScanRun(a, ai, flatStart_[low], flatStart_[kEngineFullTurn], best);
          ScanRun(a, ai, flatStart_[0], flatStart_[high - kEngineFullTurn], best);
        }
        total += best;
      }
    }
    return total;
  }

  // The search entries bucket by bucket, each bucket in insertion order, in one contiguous list.
  struct FlatEntry {
    int32_t length;
    int32_t relative1;
    int32_t relative2;
    int32_t index;
  };
  void FlattenSearchBuckets() {
    flat_.clear();
    flat_.reserve(s_.entries.size());
    for (int32_t b = 0; b < kEngineFullTurn; ++b) {
      flatStart_[b] = static_cast<int32_t>(flat_.size());
      for (const int32_t bi : s_.buckets[b]) {
        const PairEntry& e = s_.entries[bi];
        flat_.push_back({e.length, e.relative1, e.relative2, bi});
      }
    }
    flatStart_[kEngineFullTurn] = static_cast<int32_t>(flat_.size());
  }

  void ScanRun(const PairEntry& a, int32_t ai, int32_t from, int32_t to, int32_t& best) {
    const int32_t t = settings_.angleTolerance;
    const int32_t l = settings_.lengthTolerance;
    for (int32_t k = from; k < to; ++k) {
      const FlatEntry& b = flat_[k];
      const int32_t dl = std::abs(a.length - b.length);
      if (dl >= l) continue;
      const int32_t d1 = TurnDifference(a.relative1, b.relative1);
      const int32_t d2 = TurnDifference(a.relative2, b.relative2);
      if (d1 >= t || d2 >= t) continue;
      const int32_t s = Weighted(a, s_.entries[b.index], std::max(base_ - Distance3(dl, d1, d2), 0));
      if (s <= 0) continue;
      const PairEntry& e = s_.entries[b.index];
      data_.candidates.push_back({s, b.index, ai});
      Vote(a.first, e.first, s);
      Vote(a.second, e.second, s);
      best = std::max(best, s);
    }
  }

  // Step 3.
  int32_t EstimateRotation() const {
    std::array<int64_t, kEngineFullTurn> smoothed{};
    for (int32_t i = 0; i < kEngineFullTurn; ++i) {
      for (int32_t k = -kRotationSmoothing; k <= kRotationSmoothing; ++k) {
        smoothed[i] += data_.rotationVotes[Wrapped(i + k, kEngineFullTurn)];
      }
    }
    int32_t peak = 0;
    int64_t largest = 0;
    for (int32_t i = 0; i < kEngineFullTurn; ++i) {
      if (data_.rotationAllowed[i] != 0 && smoothed[i] > largest) {
        largest = smoothed[i];
        peak = i;
      }
    }
    const int64_t half = smoothed[peak] / 2;
    __int128 sum = 0;
    int64_t weight = 0;
    for (int32_t k = -kRotationWindow; k <= kRotationWindow; ++k) {
      const int64_t v = smoothed[Wrapped(peak + k, kEngineFullTurn)];
      if (v <= half || v <= kRotationFloor) continue;
      weight += v - half;
      sum += static_cast<__int128>(v - half) * (peak + kRotationWindow + k);
    }
    const int64_t mean = weight > 0 ? static_cast<int64_t>((sum * 100 / weight + 50) / 100) : 0;
    return Wrapped(mean - kRotationWindow, kEngineFullTurn);
  }

  void Turn(int32_t rotation) {
    const int32_t angle = (kEngineFullTurn - rotation) % kEngineFullTurn;
    const int64_t cosine = EngineCosineTable()[angle];
    const int64_t sine = EngineSineTable()[angle];
    const EnginePoint c = s_.centre;
    MinutiaList& m = s_.features->minutiae;
    for (int32_t i = 0; i < m.Count(); ++i) {
      const int64_t dx = int64_t{m.x[i]} - c.x;
      const int64_t dy = int64_t{m.y[i]} - c.y;
      m.x[i] = Saturate(c.x + RoundedTrig(dx * cosine + dy * sine));
      m.y[i] = Saturate(c.y + RoundedTrig(dy * cosine - dx * sine));
      m.direction[i] = (m.direction[i] + rotation) % kEngineFullTurn;
    }
    for (PairEntry& e : s_.entries) {
      const int32_t o = (e.orientation + rotation) % kEngineFullTurn;
      e.orientation = o >= kLineTurn ? o - kLineTurn : o;
    }
    if (GridsCompared()) RotateSearchGrid(s_.features->orientation, c, rotation);
  }

  bool GridsCompared() const {
    return settings_.compareOrientation != 0 && GridNonEmpty(r_.features->orientation) &&
           GridNonEmpty(s_.features->orientation);
  }

  struct EndGaps {
    int64_t ex, fx, ey, fy;
  };
  EndGaps Gaps(const Candidate& c) const {
    const PairEntry& a = r_.entries[c.reference];
    const PairEntry& b = s_.entries[c.search];
    return {int64_t{rm_.x[a.first]} - sm_.x[b.first], int64_t{rm_.x[a.second]} - sm_.x[b.second],
            int64_t{rm_.y[a.first]} - sm_.y[b.first], int64_t{rm_.y[a.second]} - sm_.y[b.second]};
  }

  // Step 4: translation votes of the candidates whose lines still agree; the raw total of the voters.
  int64_t VoteTranslation() {
    std::fill(data_.shiftX.begin(), data_.shiftX.end(), 0);
    std::fill(data_.shiftY.begin(), data_.shiftY.end(), 0);
    data_.retained.clear();
    const int64_t l = settings_.lengthTolerance;
    for (std::size_t i = 0; i < data_.candidates.size(); ++i) {
      const Candidate& c = data_.candidates[i];
      if (LineDifference(r_.entries[c.reference].orientation, s_.entries[c.search].orientation) >=
          settings_.angleTolerance) {
        continue;
      }
      const EndGaps g = Gaps(c);
      if (Magnitude(g.ex - g.fx) >= l || Magnitude(g.ey - g.fy) >= l) continue;
      if (Magnitude(g.ex) >= kShiftLimit || Magnitude(g.fx) >= kShiftLimit || Magnitude(g.ey) >= kShiftLimit ||
          Magnitude(g.fy) >= kShiftLimit) {
        continue;
      }
      int32_t& x = data_.shiftX[(g.ex + g.fx) / 2 + kShiftOffset];
      int32_t& y = data_.shiftY[(g.ey + g.fy) / 2 + kShiftOffset];
      x = SaturatingAdd(x, c.score);
      y = SaturatingAdd(y, c.score);
      data_.retained.push_back(static_cast<int32_t>(i));
    }
    return BestPerReferenceRun(data_.retained);
  }

  // Consecutive candidates with the same reference entry form a group; each group adds its best score.
  int64_t BestPerReferenceRun(const std::vector<int32_t>& list) const {
    int64_t total = 0;
    for (std::size_t i = 0; i < list.size();) {
      const int32_t reference = data_.candidates[list[i]].reference;
      int32_t best = 0;
      for (; i < list.size() && data_.candidates[list[i]].reference == reference; ++i) {
        best = std::max(best, data_.candidates[list[i]].score);
      }
      total += best;
    }
    return total;
  }

  // Step 5.
  int32_t EstimateShift(const std::vector<int32_t>& counts) {
    std::vector<int32_t>& smoothed = data_.scratch;
    std::fill(smoothed.begin(), smoothed.end(), 0);
    int32_t peak = 0;
    int64_t sum = 0;  // counts i - 5 .. i + 4, kept running
    for (int32_t k = 0; k < kShiftSmoothingBelow + kShiftSmoothingAbove; ++k) sum += counts[k];
    for (int32_t i = kShiftSmoothingBelow; i < kShiftBins - kShiftSmoothingBelow; ++i) {
      sum += counts[i + kShiftSmoothingAbove];
      smoothed[i] = Saturate(sum);
      sum -= counts[i - kShiftSmoothingBelow];
      if (smoothed[i] > smoothed[peak]) peak = i;
    }
    const int64_t peakCount = smoothed[peak];
    __int128 weighted = 0;
    int64_t weight = 0;
    for (int32_t i = std::max(peak - kShiftWindow, 0); i < std::min(kShiftBins - 1, peak + kShiftWindow); ++i) {
      const int64_t c = smoothed[i];
      if (3 * c <= 2 * peakCount) continue;
      weight += c;
      weighted += static_cast<__int128>(i) * c;
    }
    return weight > 0 ? static_cast<int32_t>(weighted / weight) - kShiftOffset : 0;
  }

  void Move(int32_t dx, int32_t dy) {
    MinutiaList& m = s_.features->minutiae;
    for (int32_t i = 0; i < m.Count(); ++i) {
      m.x[i] = SaturatingAdd(m.x[i], dx);
      m.y[i] = SaturatingAdd(m.y[i], dy);
    }
    if (GridsCompared()) ShiftSearchGrid(s_.features->orientation, dx, dy);
  }

  bool Confirmed(const Candidate& c) const {
    const EndGaps g = Gaps(c);
    const int64_t l = settings_.lengthTolerance;
    return Magnitude(g.ex) < l && Magnitude(g.ey) < l && Magnitude(g.fx) < l && Magnitude(g.fy) < l;
  }

  void Record(EngineMatchResult& result, int32_t ri, int32_t si) {
    if (result.pairCount >= kMatchResultMostPairs) return;
    const std::size_t bit = static_cast<std::size_t>(ri) * kEngineMaxMinutiae + si;
    uint64_t& word = data_.pairSeen[bit / 64];
    if ((word >> (bit % 64) & 1) != 0) return;
    word |= uint64_t{1} << (bit % 64);
    result.referenceIndex[result.pairCount] = static_cast<int16_t>(ri);
    result.searchIndex[result.pairCount] = static_cast<int16_t>(si);
    ++result.pairCount;
  }

  void ForgetRecorded(const EngineMatchResult& result) {
    for (int32_t i = 0; i < result.pairCount; ++i) {
      const std::size_t bit = static_cast<std::size_t>(result.referenceIndex[i]) * kEngineMaxMinutiae +
                              static_cast<std::size_t>(result.searchIndex[i]);
      data_.pairSeen[bit / 64] &= ~(uint64_t{1} << (bit % 64));
    }
  }

  // Step 6: the raw total of the confirmed candidates.
  int64_t Evaluate(EngineMatchResult* result) {
    std::vector<int32_t> confirmed;
    confirmed.reserve(data_.retained.size());
    for (const int32_t i : data_.retained) {
      const Candidate& c = data_.candidates[i];
      if (!Confirmed(c)) continue;
      confirmed.push_back(i);
      if (result != nullptr) {
        const PairEntry& a = r_.entries[c.reference];
        const PairEntry& b = s_.entries[c.search];
        Record(*result, a.first, b.first);
        Record(*result, a.second, b.second);
      }
    }
    if (result != nullptr) ForgetRecorded(*result);
    if (settings_.linkedGroups == 0) return BestPerReferenceRun(confirmed);
    return EngineLinkedGroups(data_, confirmed, r_.entries.size(), s_.entries.size());
  }

  // Step 7: the orientation grids' agreement and the header bytes.
  int64_t WeightedTotal(int64_t total) const {
    if (GridsCompared()) {
      const GridAgreement g = EngineGridSimilarity(r_.features->orientation, s_.features->orientation);
      total = ScaledBy(total, g.sum, g.weight);
    }
    if (settings_.weighByHeaders != 0) {
      int32_t f = kHeaderScale - std::abs(int32_t{r_.features->header} - int32_t{s_.features->header});
      if (f > kHeaderFull) f = kHeaderScale;
      total = ScaledBy(total, f, kHeaderScale);
    }
    return total;
  }

  MatchData& data_;
  const MatchSide& r_;
  MatchSide& s_;
  const MinutiaList& rm_;
  MinutiaList& sm_;
  const MatchSettings& settings_;
  const int32_t base_;  // the score of a perfectly agreeing pair
  std::vector<FlatEntry> flat_;
  std::array<int32_t, kEngineFullTurn + 1> flatStart_{};
};

}  // namespace

int32_t MatchFeatures(MatchData& data, const MatchSide& reference, MatchSide& search, int32_t threshold,
                      EngineMatchResult* result, bool withPairs, const MatchSettings& settings) {
  return Comparison(data, reference, search, settings).Run(threshold, result, withPairs);
}

}  // namespace sarn::engine
