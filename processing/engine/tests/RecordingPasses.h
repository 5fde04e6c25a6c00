// A pass table that logs every call with the buffers it got and its parameter values, for checking the order
// and the wiring of an extraction run. Buffers are named by their first appearance: the source is "S", new
// images become "A", "B", "C" in turn (an image is known by its row array, which all its views share), block maps "codes" then "weakness".
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/EngineFeatures.h"
#include "engine/EnginePasses.h"
#include "RowView.h"
#include "engine/RowImage.h"

namespace sarn::engine::testing {

struct Recording {
  std::vector<std::string> log;
  std::map<const void*, std::string> names;
  int imagesSeen = 0;
  int mapsSeen = 0;
  int32_t measure = 50;       // what the mask pass returns
  uint8_t edgeRatio = 42;     // what the edge ratio pass returns
  std::vector<uint8_t> sourcePixels;  // the source as the run got it
  bool aStartedAsCopyOfS = false;
  bool cIsCopyOfSource = false;
  bool filledMaskTakenOver = true;
  int32_t firstWidth = 0;
  int32_t firstHeight = 0;
};

// Starts a recording for a run on `source` that fills `features`; the table logs into it until the next start.
Recording& StartRecording(const RowImage* source, const EngineFeatures* features);

const EnginePassTable& RecordingPasses();

// A row image as the recording pixels would compare it.
std::vector<uint8_t> Pixels(const ConstRowView& image);

}  // namespace sarn::engine::testing
