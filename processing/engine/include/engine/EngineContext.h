// The minutiae engine's settings object and its numbered parameters.
//
// A context holds every tuning value of the extraction passes, the template writer options, the matcher's
// values and the chosen mode. Values are read and written through numbered parameters; the store rules and the
// defaults of every id live in one descriptor table (EngineParameters.cpp), the differences of the tuned modes and
// their score tables in another (EngineModes.cpp). Every entry point takes a context pointer last; NULL means the
// global context that EngineInit creates.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace sarn::engine {

// The matcher's prepared data of a context, made by the first comparison.
struct MatchData;
struct MatchDataDeleter {
  void operator()(MatchData* data) const noexcept;
};

struct EngineContext {
  // Extraction (ids 10000..10019).
  uint8_t foregroundLimit = 0;       // 10000: CXEnhanceImage fails unless the foreground measure is below it
  int32_t twoMeanBinarize = 0;       // 10001 flag: adaptive two-mean binarisation instead of the local mean
  int32_t storedLevel = 0;           // 10002: 0..3, stored only
  int32_t binarizeRadiusSmall = 0;   // 10003
  int32_t binarizeRadiusMiddle = 0;  // 10004
  int32_t binarizeRadiusLarge = 0;   // 10005
  uint8_t densityHigh = 0;           // 10006: edge density from which the small window is used
  uint8_t densityLow = 0;            // 10007: edge density below which the large window is used
  uint8_t pixelFlatThreshold = 0;    // 10008
  uint8_t blockFlatThreshold = 0;    // 10009
  uint8_t maskWeaknessLimit = 0;     // 10010: weakness below which a pixel's orientation counts as clear
  uint8_t blockWeaknessLimit = 0;    // 10011
  int32_t binarySmoothPasses = 0;    // 10012
  uint8_t levelWeaknessHigh = 0;     // 10013
  uint8_t levelWeaknessLow = 0;      // 10014
  int32_t levelBase = 0;             // 10015
  int32_t levelSteps = 0;            // 10016
  int32_t thinIterations = 0;        // 10017
  int32_t oppositePairFilter = 0;    // 10018 flag
  int32_t keepSourceCopy = 0;        // 10019 flag: copy of the source for the minutia filter's contrast test
  int32_t templateLevel = 0;         // general 110: 0..2
  // Template writer (ids 10020..10025).
  int32_t templateMostMinutiae = 0;  // 10020
  int32_t templateQualityBytes = 0;  // 10021 flag
  int32_t templateSingular = 0;      // 10022 flag
  int32_t templateMostSingular = 0;  // 10023
  int32_t templateCoresOnly = 0;     // 10024 flag
  int32_t templateOrientation = 0;   // 10025 flag
  // Extraction radii and switches (ids 10026..10038, 11000).
  int32_t meanRadius = 0;            // 10026
  int32_t contrastRadius = 0;        // 10027
  int32_t edgeDensityRadius = 0;     // 10028
  int32_t densityMeanRadius = 0;     // 10029
  int32_t orientationRadius = 0;     // 10030
  int32_t binarySmoothRadius = 0;    // 10031
  int32_t levelRadius = 0;           // 10032
  int32_t weaknessRadius = 0;        // 10033
  int32_t squaredDifferences = 0;    // 10034 flag
  int32_t fillMaskHoles = 0;         // 10035 flag
  int32_t dilateMask = 0;            // 10036 flag
  int32_t extraSmoothing = 0;        // 10037 flag
  int32_t maskHalfWindow = 0;        // 10038
  int32_t rawMeasure = 0;            // 11000 flag: CXEnhanceImage returns the foreground measure itself
  std::unique_ptr<MatchData, MatchDataDeleter> matchData;
  // Matcher (ids 20000..20022).
  int32_t pairLengthTolerance = 0;   // 20000
  int32_t angleTolerance = 0;        // 20001
  int32_t pairBudgetFirst = 0;       // 20003
  int32_t pairBudgetSecond = 0;      // 20004
  int32_t shortestPair = 0;          // 20005
  int32_t longestPair = 0;           // 20006
  int32_t coreWeightCeiling = 0;     // 20007
  int32_t coreWeightDivisor = 0;     // 20008 (> 0)
  int32_t coreSlack = 0;             // 20009
  int32_t qualityWeightCeiling = 0;  // 20010
  int32_t qualityWeightDivisor = 0;  // 20011 (> 0)
  int32_t pairCountKnee = 0;         // 20012
  int32_t scaleAboveKnee = 0;        // 20013
  int32_t twoWayBandLow = 0;         // 20014
  int32_t twoWayBandHigh = 0;        // 20015
  int32_t weighByHeaders = 0;        // 20016 flag
  int32_t matchLevel = 0;            // general 210: 0..2
  int32_t weighByQuality = 0;        // 20017 flag
  int32_t compareOrientation = 0;    // 20018 flag
  int32_t weighByCoreDistance = 0;   // 20019 flag
  int32_t linkedGroups = 0;          // 20020 flag
  int32_t pairBudget = 0;            // general 220: 0 or 256
  int32_t scoreSlope = 0;            // 20021
  int32_t scoreOffset = 0;           // 20022
  int32_t verifyThreshold = 0;       // general 200
  int32_t rotationLimit = 0;         // general 201: 0..120
  int32_t generalizeThreshold = 0;   // general 300
  int32_t mode = 0;                  // general 1000
  int32_t busy = 0;                  // set while an identification series runs
};

// A new context with the values of mode 0, or NULL when memory is short.
EngineContext* EngineCreateContext();

// Frees a context and its match data: 0; -4 for NULL; -5 for the global context (EngineTerminate frees that one).
int32_t EngineFreeContext(EngineContext* ctx);

// Owns a context from EngineCreateContext.
struct EngineContextFree {
  void operator()(EngineContext* ctx) const { EngineFreeContext(ctx); }
};
using EngineContextPtr = std::unique_ptr<EngineContext, EngineContextFree>;

// The engine's name (id 10) and notice (id 13).
inline constexpr char kEngineName[] = "VRX 2.0";
inline constexpr char kEngineNotice[] = "VRX 2.0 minutiae extractor.";
// The buffer the C form of EngineGetParameter fills for ids 10 and 13 must hold this many bytes.
inline constexpr int32_t kEngineTextCapacity = 28;

// C form. id 0: `value` carries the id to query in place of a pointer and the result is its type code (6 integer,
// 10 flag, 100 text, 5 read-only number) or -5. Ids 10 and 13: `value` is a buffer of kEngineTextCapacity bytes
// that receives the text with its zero (result 0), or NULL for the text length. Other ids: `value` points to an
// int32_t that receives the value; result 0, -4 for NULL, -10 for an unknown id. -3 without a context.
int32_t EngineGetParameter(int32_t id, void* value, EngineContext* ctx);

// 0 or -11 read-only, -10 unknown id, -5 value not accepted, -1000 busy, -3 no context.
int32_t EngineSetParameter(int32_t id, int32_t value, EngineContext* ctx);

// Capacity-aware forms of the reads.
int32_t EngineParameterType(int32_t queriedId, EngineContext* ctx);
int32_t EngineReadParameter(int32_t id, int32_t* value, EngineContext* ctx);
// Ids 10 and 13: copies the text with its zero into `out` (0), or -5 when `out` is smaller than that.
int32_t EngineReadText(int32_t id, std::span<char> out, EngineContext* ctx);

// Writes the mode table's score slope and offset for the context's mode, pair budget and matching level: 0, or
// -5 (nothing written) for a combination that is not in the table.
int32_t EngineApplyModeTable(EngineContext& ctx);

}  // namespace sarn::engine
