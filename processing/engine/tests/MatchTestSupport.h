// Inputs of the matcher's tests: feature sets from the finger generator's truth, turned and moved copies, packed
// templates, and templates extracted from generated impressions.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/EngineFeatures.h"
#include "engine/EngineGeometry.h"
#include "fpgen/truth.h"

namespace sarn::engine {

using Template = std::vector<uint8_t>;

// Positions rounded, direction round((360 - angle) / 1.5) mod 240, quality 0; no singular points, no grid.
EngineFeatures FeaturesFromTruth(const fpgen::Truth& truth);

// A feature set holding just these minutiae.
EngineFeatures FeaturesWith(std::initializer_list<EngineMinutia> minutiae);

// The centre the matcher turns a feature set about: the midpoints of the smallest and largest x and y.
EnginePoint CentreOf(const MinutiaList& minutiae);

// Turns the minutiae by `steps` (directions + steps) about `centre` with the engine's sine and cosine tables,
// each coordinate rounded to the nearest integer with halves away from zero, then moves them by (dx, dy).
void TurnAndMove(EngineFeatures& features, int32_t steps, EnginePoint centre, int32_t dx, int32_t dy);

// Packed under a new context's template options.
Template Pack(const EngineFeatures& features);

// One generated finger: impressions 0..3 as truth feature sets, packed truth and extracted templates.
struct GeneratedFinger {
  std::vector<EngineFeatures> truth;
  std::vector<Template> truthTemplates;
  std::vector<Template> extracted;
};

// Ten fingers, made once per test program.
const std::vector<GeneratedFinger>& TenFingers();
// Finger f (0..9) of those ten, made alone when the ten are not needed.
const GeneratedFinger& OneFinger(int f);

// The template EngineEnhanceImage makes of a 320 x 480 500-dpi image.
Template ExtractedTemplate(std::vector<uint8_t> image);

}  // namespace sarn::engine
