// The features of one finger as the engine keeps them in memory: minutiae, singular points and the block
// orientation grid. The lists never hold more than their capacity: further appends are dropped.
#pragma once

#include <cstdint>

namespace sarn::engine {

inline constexpr int32_t kEngineMaxMinutiae = 1024;
inline constexpr int32_t kEngineMaxSingularPoints = 64;
inline constexpr int32_t kEngineGridSide = 128;   // most block columns and rows of the orientation grid
inline constexpr int32_t kEngineBlockSide = 16;   // pixels per block side
inline constexpr int32_t kEngineNoQuality = -1;   // a minutia without a quality value
inline constexpr uint8_t kEngineEmptyCell = 255;  // an orientation cell without an orientation

inline constexpr int32_t kMinutiaEnding = 0;
inline constexpr int32_t kMinutiaBifurcation = 1;
inline constexpr int32_t kSingularCore = 1;
inline constexpr int32_t kSingularDelta = -1;

struct EngineMinutia {
  int32_t x = 0;          // column in the 500-dpi working image
  int32_t y = 0;          // row
  int32_t direction = 0;  // 0..239 in 1.5-degree steps; negative marks an entry removed by the filter
  int32_t type = 0;       // kMinutiaEnding or kMinutiaBifurcation
  int32_t quality = kEngineNoQuality;  // orientation disturbance 0..255 around the point
};

struct EngineSingularPoint {
  int32_t x = 0;
  int32_t y = 0;
  int32_t direction = -1;  // 0..239, -1 while unknown
  int32_t type = 0;        // kSingularCore, kSingularDelta (a template may also carry 2)
};

// Minutiae in parallel arrays; entries [0, Count()) are valid.
class MinutiaList {
 public:
  int32_t Count() const { return count_; }
  bool Full() const { return count_ == kEngineMaxMinutiae; }
  void Clear() { count_ = 0; }
  // Appends unless the list is full; false when the minutia was dropped.
  bool Append(const EngineMinutia& minutia);
  EngineMinutia Get(int32_t i) const { return {x[i], y[i], direction[i], type[i], quality[i]}; }
  void Set(int32_t i, const EngineMinutia& minutia);
  // Keeps the first `count` entries (clamped to 0..Count()).
  void Truncate(int32_t count);

  int32_t x[kEngineMaxMinutiae] = {};
  int32_t y[kEngineMaxMinutiae] = {};
  int32_t direction[kEngineMaxMinutiae] = {};
  int32_t type[kEngineMaxMinutiae] = {};
  int32_t quality[kEngineMaxMinutiae] = {};

 private:
  int32_t count_ = 0;
};

// Singular points in parallel arrays, in pixels (feature sets) or in blocks (the driver's block list).
class SingularPointList {
 public:
  int32_t Count() const { return count_; }
  bool Full() const { return count_ == kEngineMaxSingularPoints; }
  void Clear() { count_ = 0; }
  bool Append(const EngineSingularPoint& point);
  EngineSingularPoint Get(int32_t i) const { return {x[i], y[i], direction[i], type[i]}; }
  void Set(int32_t i, const EngineSingularPoint& point);
  void Truncate(int32_t count);

  int32_t x[kEngineMaxSingularPoints] = {};
  int32_t y[kEngineMaxSingularPoints] = {};
  int32_t direction[kEngineMaxSingularPoints] = {};
  int32_t type[kEngineMaxSingularPoints] = {};

 private:
  int32_t count_ = 0;
};

// Block orientations 0..119 (1.5-degree steps), 255 where there is none; one cell per 16 × 16 block, row by row.
struct OrientationGrid {
  int32_t columns = 0;  // 0..128
  int32_t rows = 0;     // 0..128
  uint8_t cells[kEngineGridSide][kEngineGridSide];

  OrientationGrid();
};

struct EngineFeatures {
  uint8_t header = 0;  // edge ratio of the processed image, copied into the template
  MinutiaList minutiae;
  SingularPointList singular;
  OrientationGrid orientation;
};

// Copies the header, the minutiae (but not their types), the singular points and the orientation grid.
void EngineCopyFeatures(EngineFeatures* dst, const EngineFeatures* src);

}  // namespace sarn::engine
