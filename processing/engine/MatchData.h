// The matcher's prepared data of a context: three sides (feature set, pair table, angle buckets, core distances,
// centre) and the work lists of one comparison. Made by the first comparison, reused by every later one.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/EngineContext.h"
#include "engine/EngineFeatures.h"
#include "engine/EngineGeometry.h"
#include "engine/EngineMatch.h"

namespace sarn::engine {

inline constexpr int32_t kMostPairEntries = 5000;
inline constexpr int32_t kLineTurn = 120;  // line orientations: half a turn
inline constexpr int32_t kShiftBins = 2048;
inline constexpr int32_t kShiftOffset = 1024;

// A minutia pair of one side: length, line orientation (0..119), the two directions relative to the line, and
// the minutia indices.
struct PairEntry {
  int32_t length;
  int32_t orientation;
  int32_t relative1;
  int32_t relative2;
  int32_t first;
  int32_t second;
};

struct MatchSide {
  std::unique_ptr<EngineFeatures> features;
  std::vector<PairEntry> entries;
  std::array<std::vector<int32_t>, kEngineFullTurn> buckets;  // entry indices by first relative angle
  int32_t longestPlusOne = 0;
  int32_t core = -1;
  bool coreInUse = false;
  std::vector<int32_t> coreDistance;  // per minutia
  EnginePoint centre;

  void ClearPairs();
};

struct Candidate {
  int32_t score;
  int32_t search;     // search entry
  int32_t reference;  // reference entry
};

struct CollectedPair {
  int32_t length;
  int32_t first;
  int32_t second;
};

struct MatchData {
  std::array<MatchSide, 3> sides;
  std::vector<CollectedPair> collected;
  std::vector<int32_t> order;
  std::vector<int32_t> lengthCounts;
  std::vector<Candidate> candidates;
  std::vector<int32_t> retained;
  std::vector<int32_t> shiftX;
  std::vector<int32_t> shiftY;
  std::vector<int32_t> scratch;
  std::array<int32_t, kEngineFullTurn> rotationVotes{};
  std::array<uint8_t, kEngineFullTurn> rotationAllowed{};
  // Grouping marks, one per pair entry of each side, and the taken flags of the retained list.
  std::vector<int32_t> referenceMark;
  std::vector<int32_t> searchMark;
  std::vector<uint8_t> taken;
  std::vector<uint64_t> pairSeen;  // bit (r × 1024 + s) of the pairs written into a result record
};

// The match settings of a context: its 20000-range values.
struct MatchSettings {
  int32_t lengthTolerance;
  int32_t angleTolerance;
  int32_t budgetFirst;
  int32_t budgetSecond;
  int32_t shortest;
  int32_t longest;
  int32_t coreCeiling;
  int32_t coreDivisor;
  int32_t coreSlack;
  int32_t qualityCeiling;
  int32_t qualityDivisor;
  int32_t knee;
  int32_t scaleAboveKnee;
  int32_t weighByHeaders;
  int32_t weighByQuality;
  int32_t compareOrientation;
  int32_t weighByCoreDistance;
  int32_t linkedGroups;
  int32_t slope;
  int32_t offset;
};
MatchSettings SettingsOf(const EngineContext& ctx);

// NULL when memory is short (everything made so far freed).
MatchData* CreateMatchData();
void FreeMatchData(MatchData* data);
// The context's match data, made when missing; NULL when memory is short.
MatchData* EnsureMatchData(EngineContext& ctx);

// Rotation flags 0..n-1 and 240-n..239 set, n = the limit clamped to 0..120.
void SetRotationMask(MatchData& data, int32_t rotationLimit);

// Copies a feature set into a side (directions brought into 0..239).
void LoadSide(MatchSide& side, const EngineFeatures& features);

void EngineBuildReferencePairs(MatchData& data, MatchSide& side, const MatchSettings& settings);
void EngineBuildSearchPairs(MatchData& data, MatchSide& side, const MatchSide& reference,
                            const MatchSettings& settings);

// The normalised score (0 or more) of the search side against the reference side; moves the search side's
// minutiae, pair orientations and orientation grid into the reference frame. `result` (the long form) receives
// rotation, shifts and, when `withPairs`, the confirmed minutia pairs.
int32_t MatchFeatures(MatchData& data, const MatchSide& reference, MatchSide& search, int32_t threshold,
                      EngineMatchResult* result, bool withPairs, const MatchSettings& settings);

// The raw total of the confirmed candidates at `list` (indices into data.candidates, in list order) grouped by
// shared reference or search entries: each group of fewer than 4 adds its best score, a larger one the best of
// each run sharing an entry on the side with fewer distinct entries.
int64_t EngineLinkedGroups(MatchData& data, const std::vector<int32_t>& list, std::size_t referenceEntries,
                           std::size_t searchEntries);

// Orientation grids (both non-empty): the search grid turned about the search centre (made square first), moved
// by a shift in pixels, and the agreement factor (sum, weight) of two grids.
void RotateSearchGrid(OrientationGrid& grid, EnginePoint centre, int32_t rotation);
void ShiftSearchGrid(OrientationGrid& grid, int32_t shiftX, int32_t shiftY);
struct GridAgreement {
  int64_t sum;
  int64_t weight;
};
GridAgreement EngineGridSimilarity(const OrientationGrid& reference, const OrientationGrid& search);
// value / 10000 rounded to the nearest integer, halves away from zero.
int64_t RoundedTrig(int64_t value);
bool GridNonEmpty(const OrientationGrid& grid);

}  // namespace sarn::engine
