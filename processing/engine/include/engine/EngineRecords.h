// The engine's record interface: caller-owned minutia records with angles in degrees, process-wide settings with
// a security level that scales scores and thresholds, and a verification request record. It has its own context,
// made by the first EngineInit and freed by the last EngineTerminate.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/EngineContext.h"
#include "engine/EngineFeatures.h"

namespace sarn::engine {

inline constexpr int32_t kRecordGridSide = 64;
inline constexpr int32_t kRecordMostMinutiae = 1000;        // written by the engine
inline constexpr int32_t kRecordMostMinutiaeRead = 1024;    // accepted from a caller
inline constexpr int32_t kRecordMostSingularPoints = 100;
inline constexpr int32_t kSingularArrayLength = 402;

// Process-wide settings, read and written as a whole. Rows 1 to 7 are stored and read back only; the security
// level scales the scores of verification and generalisation.
struct EngineRecordSettings {
  uint8_t first;              // 120
  int32_t values[5];          // 1, 3 (preset selector -1..3), 3, 5, 7
  uint8_t bytes[6];           // 130, 115, 19, 17, 196, 207
  int32_t presetValue;        // 2, set through the preset selector
  uint8_t pair[2];            // 30, 20
  int32_t tuning[19];         // 0, 4 (both set by the preset), 12, 1, 1, 13, 10, 350, 700, 50, 150 (the last four
                              // set by the security level), 30, 900, 40, 30, 900, 100, 200, 1
  int32_t switches[3];        // 1, 1, 0 (set by the security level)
  int32_t securityLevel;      // -1..5, 4
};

// A caller-owned record of one feature set. The four arrays hold `count` values each (at most 1000 written).
struct EngineMinutiaRecord {
  int32_t count;
  int32_t* x;
  int32_t* y;
  int32_t* angle;    // degrees 0..359
  int32_t* quality;
  int32_t gridSize;  // 0..64
  uint8_t grid[kRecordGridSide][kRecordGridSide];  // block orientations 0..119, 255 empty
};
static_assert(sizeof(EngineMinutiaRecord) == 4144);

// The singular-point array (402 ints, optional): [0] the header byte in its low byte, [1] the count, then 100 x,
// 100 y, 100 angles in degrees and 100 types.
inline constexpr int32_t kSingularHeader = 0;
inline constexpr int32_t kSingularCount = 1;
inline constexpr int32_t kSingularX = 2;
inline constexpr int32_t kSingularY = 102;
inline constexpr int32_t kSingularAngle = 202;
inline constexpr int32_t kSingularType = 302;

inline constexpr uint32_t kVerifyRequestShortSize = 28;
inline constexpr uint32_t kVerifyRequestLongSize = 1576;
inline constexpr int32_t kNewProbe = 2;
inline constexpr int32_t kRequestMostPairs = 255;

// A verification request. `size` is a form tag: 28 for the short form (the first 48 bytes of this record), 1576
// for the long form (the whole record).
struct EngineVerifyRequest {
  uint32_t size;
  EngineMinutiaRecord* first;
  EngineMinutiaRecord* second;
  int32_t rotationLimitDegrees;
  int32_t threshold;   // in the interface's score scale
  int32_t probeFlag;   // kNewProbe: read `first` as a new probe; otherwise the kept probe is used
  EngineContext* context;  // NULL: the interface's own
  // Long form only.
  uint8_t firstIndex[kRequestMostPairs];
  uint8_t secondIndex[kRequestMostPairs];
  uint8_t pairCount;
  uint8_t reserved0;
  int32_t rotationDegrees;
  int32_t shiftX;
  int32_t shiftY;
  uint8_t reserved[1004];
};
static_assert(offsetof(EngineVerifyRequest, firstIndex) == 48);
static_assert(sizeof(EngineVerifyRequest) == kVerifyRequestLongSize);

// Angle conversions between directions (0..239, 1.5-degree steps) and degrees.
int32_t EngineDirectionToDegrees(int32_t direction);
int32_t EngineDegreesToDirection(int32_t degrees);

void EngineResetRecordSettings();
// 1, or -4 for NULL.
int32_t EngineGetRecordSettings(EngineRecordSettings* out);
int32_t EngineSetRecordSettings(const EngineRecordSettings* in);

// Feature set to record: 0, or -4 for a NULL argument or a NULL array the count needs.
int32_t EngineToMinutiaRecord(const EngineFeatures* f, EngineMinutiaRecord* out, int32_t* singular);
// Record to feature set: 0; -4 for a NULL argument or array; -5 for a count outside 0..1024, a grid size outside
// 0..64 or a singular count outside 0..100 (points beyond 64 are dropped). `f` is written only on 0.
int32_t EngineFromMinutiaRecord(const EngineMinutiaRecord* in, const int32_t* singular, EngineFeatures* f);

// The security level's score slope and offset; writes the context's pair budget and score values.
void EngineApplySecurityLevel(EngineContext* ctx, int32_t* slope, int32_t* offset);

// Extracts from `height` rows of `width` pixels at `resolution` (in units of 5 dpi: 100 is 500 dpi) under the
// interface's context, writes the processed image back into the rows and the features into `out`. The driver's
// value, or -3 no context, -4 NULL rows or record, -101 resolution outside 10..1000, -102 a working side outside
// 16..2048, -2 memory short.
int32_t EngineExtractToRecord(int32_t width, int32_t height, uint8_t* const* rows, int32_t resolution,
                              EngineMinutiaRecord* out, int32_t* singular);

// The score (0 or more) in the interface's scale; -1 a size other than 28 or 1576, -4 a NULL request or record,
// -5 a record out of range, -3 no context, -1000 busy, -2 memory short.
int32_t EngineVerifyRecords(EngineVerifyRequest* request, const int32_t* singular1, const int32_t* singular2);

// The reference index 0..2; -1 count other than 3 or records that do not agree; -3, -4, -5, -1000, -2.
int32_t EngineGeneralizeRecords(EngineMinutiaRecord* const records[3], int32_t* const singulars[3], int32_t count,
                                int32_t threshold, EngineMinutiaRecord* out, int32_t* outSingular);

// EngineTerminate.
int32_t EngineRelease();

}  // namespace sarn::engine
