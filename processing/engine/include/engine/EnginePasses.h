// The passes of an extraction run, as one table of functions that the driver calls in a fixed order.
//
// Images: S the source (grey, later binary; changed in place), A a work image (grey, weakness map, density,
// finally the skeleton), B the orientation field (an orientation code 0..119 or 127 per pixel, bit 7 set where
// the pixel is background), C an untouched copy of the source (only when parameter 10019 is on). All are
// row images of the working size, w × h with 16 <= w, h <= 2048. Binary images hold 0 for ridges and 255 for
// valleys and background. No pass fails: image sizes and parameter ranges are checked before a run. A pass that
// needs scratch memory takes it from the engine's allocator (Allocation.h), which throws std::bad_alloc; the entry
// points turn that into -2. Each pass gets its inputs as read-only views and its part of the run's
// ExtractionSettings.
//
// Every pass reads only the values from before the pass (keeping row copies where it writes in place), and
// every window operation costs the same per pixel whatever its radius.
#pragma once

#include <cstdint>

#include "RowView.h"
#include "engine/BlockMap.h"
#include "engine/EngineFeatures.h"
#include "engine/ExtractionSettings.h"

namespace sarn::engine {

struct EnginePassTable {
  // Driver steps 2 and 5: every pixel := the mean of its 3 × 3 window (clipped at the borders).
  void (*boxSmooth3)(const RowView& image);
  // Steps 3 and 14: every pixel := the mean of its (2 radius + 1)² window (10026 on A; 10029 on A's density).
  void (*boxMean)(const RowView& image, int radius);
  // Step 4: A (holding the local mean of S) := S stretched around that mean; deviation window `radius` (10027).
  void (*normalizeContrast)(const ConstRowView& source, const RowView& mean, int radius);

  // Step 6: block orientation codes and weaknesses of the grey A over the block grid (maps sized w/16 × h/16),
  // flat threshold 10009.
  void (*blockOrientation)(const ConstRowView& grey, int flatThreshold, BlockMap& codes, BlockMap& weakness);
  // Step 6: codes := 255 for a block with fewer than 5 blocks of weakness below `weaknessLimit` (10011) in its
  // 3 × 3 neighbourhood.
  void (*maskWeakBlocks)(BlockMap& codes, const BlockMap& weakness, int32_t weaknessLimit);
  // Step 7: the cores and deltas of the block code map, in block units, into `blockPoints` (emptied first).
  void (*blockSingularPoints)(const BlockMap& codes, SingularPointList& blockPoints);

  // Step 8: B := the per-pixel orientation codes of the grey A (no mask bit), A := the weakness map. Radii
  // 10030 (codes) and 10033 (weakness), flat threshold 10008, squared differences when 10034 is on.
  void (*orientationField)(const OrientationFieldSettings& settings, const RowView& grey, const RowView& field);
  // Step 9: the pixel singular points of the feature set from B and the block points (which it consumes).
  void (*locateSingularPoints)(const ConstRowView& field, SingularPointList& blockPoints, SingularPointList& points);
  // Step 10: sets bit 7 of B for background pixels from the weakness map A and returns the foreground measure
  // (mean weakness of the foreground, 0..255; 255 when there is none). Half window 10038, limit 10010.
  int (*foregroundMask)(const RowView& field, const ConstRowView& weakness, const SingularPointList& points,
                        const ForegroundMaskSettings& settings);
  // Step 11 (10036 on): dilates the background bit of B, radius 5.
  void (*dilateMask)(const RowView& mask, int radius);
  // Step 12 (10035 on): on A, a copy of B: 255 for the background connected to the border, else 0. The driver
  // then takes bit 7 of every pixel of B from A.
  void (*fillMaskHoles)(const RowView& map);

  // Step 13: S smoothed along the codes of B.
  void (*orientedSmooth)(const RowView& source, const ConstRowView& field);
  // Step 14 (10001 on): A := binary S against the two means of radii 10003 and 10005.
  void (*binarizeTwoMeans)(const ConstRowView& source, const RowView& out, int smallRadius, int largeRadius);
  // Step 14 (10001 on): A (binary) := its edge density under the mask of B, radius 10028.
  void (*edgeDensity)(const RowView& binary, const ConstRowView& field, int radius);
  // Steps 14 and 15 (10001 on): S := binary S, the window chosen by the density A against 10006 (high) and
  // 10007 (low): radii 10003 (dense), 10004, 10005 (sparse).
  void (*adaptiveBinarize)(const RowView& source, const ConstRowView& density,
                           const AdaptiveBinarizeSettings& settings);
  // Steps 14 and 15 (10001 off): S := binary S against its local mean of radius 10004.
  void (*binarizeLocalMean)(const RowView& source, int radius);

  // Step 15 (10012 not 0): S smoothed along its own orientation, radius 10031, 10012 passes.
  void (*binaryOrientedSmooth)(const RowView& source, int radius, int passes);
  // Step 15 (10015 + 10016 not 0): B's codes re-estimated from S (radius 10032, bit 7 kept), the smoothing level
  // of every pixel into the low 3 bits of A from weakness high 10013, low 10014, base 10015, steps 10016.
  void (*smoothingLevels)(const ConstRowView& source, const RowView& field, const RowView& levels,
                          const SingularPointList& points, const SmoothingLevelSettings& settings);
  // Step 15: S smoothed along B as often as each pixel's level in A says; leaves A's low 3 bits 0.
  void (*levelSmooth)(const RowView& source, const ConstRowView& field, const RowView& levels);

  // Step 16: 3 × 3 majority of the binary S; its border rows and columns become 255.
  void (*majority3)(const RowView& binary);
  // Step 16: S := 255 where B marks background.
  void (*markBackground)(const RowView& image, const ConstRowView& mask);
  // Step 16: the share of edge pixels of the binary A under the mask of B, 0..255 (the feature set's header).
  int (*edgeRatio)(const ConstRowView& binary, const ConstRowView& mask);

  // Step 17: A thinned to a one-pixel skeleton, at most 10017 iterations; returns the pixels deleted.
  int (*thin)(const RowView& skeleton, int iterationLimit);
  // Step 17: joins facing ridge endings of the skeleton A (unmasked pixels of B).
  void (*bridgeGaps)(const RowView& skeleton, const ConstRowView& field);
  // Step 17: removes loops, bars, spurs and small triangles around the junctions of A.
  void (*repairJunctions)(const RowView& skeleton, const ConstRowView& field);
  // Step 17: the endings and bifurcations of A (at most 1024) into `minutiae` (emptied first).
  void (*detectMinutiae)(const RowView& skeleton, const ConstRowView& field, MinutiaList& minutiae);

  // Step 18: marks doubtful minutiae removed (negative direction). `sourceCopy` is C, or an empty view without
  // it; the opposite-pair test runs when `removeOppositePairs` (10018), the contrast test when `goodImage` (10019
  // on and the foreground measure below 96).
  void (*filterMinutiae)(const ConstRowView& sourceCopy, const ConstRowView& field, MinutiaList& minutiae,
                         const MinutiaFilterSettings& settings);
  // Step 18: drops the removed minutiae, keeping the order of the rest.
  void (*compactMinutiae)(MinutiaList& minutiae);
};

// The engine's own passes.
const EnginePassTable& EngineDefaultPasses();

}  // namespace sarn::engine
