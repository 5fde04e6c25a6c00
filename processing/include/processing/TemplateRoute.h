// From a grey image to an ISO/IEC 19794-2 template, as C++ over the kit's value types. The minutiae engine
// enhances a copy of the caller's image, its contrast is stretched and the detector lists the minutiae there;
// NFIQ rates the caller's image as it stands. The C entry points of the processing library are adapters over
// these calls, with the same codes and progress texts.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/GreyView.h"
#include "core/Minutia.h"
#include "core/Result.h"
#include "core/TemplateRequest.h"
#include "nbis/detection.h"

namespace sarn::processing {

// Enhances `image` in place with the minutiae engine, taken and released within the call: EngineInit's value
// when it was not 0, else the enhancement's result (0, -103 or a failure).
int Enhance(core::MutableGreyView image);

// The detector's minutiae, in its order, and its binarised image.
using FoundMinutiae = nbis::Detection;

// Stretches the contrast of the enhanced image in place and lists the detector's minutiae; fails with -1.
core::Result<FoundMinutiae> Detect(core::MutableGreyView enhanced);

// Leaves the minutiae records keep (quality above 24), in their order.
void KeepForRecords(FoundMinutiae& found);

// The engine's enhancement, the stretch and the detection with the engine held throughout; the minutiae records
// keep (quality above 24), at most `maxMinutiae` of them (0 no limit). Fails with -1 (the engine, logged), -103
// (no minutiae) or -102 (the engine still held at the end, logged).
core::Result<FoundMinutiae> ExtractMinutiae(core::MutableGreyView image, int maxMinutiae);

// NFIQ 1..5 of the image, 5 when it cannot be computed, with the NFIQ progress texts.
int Nfiq(core::GreyView image);

struct IsoTemplateContent {
  int width = 0;
  int height = 0;
  int ppi = core::kDefaultPpi;
  int fingerPosition = 0;
  int impressionType = 0;
  std::span<const core::Minutia> minutiae;  // the first 255 are written
};

// The one-view ISO/IEC 19794-2 record of the content, its quality field 0.
std::vector<std::uint8_t> WriteIsoTemplate(const IsoTemplateContent& content);

// The record's first-view quality field set from NFIQ 1..5.
void SetTemplateQuality(std::vector<std::uint8_t>& record, int nfiq);

// The whole route: one copy of the image, its minutiae, the record and its quality (NFIQ computed when the
// request has none). Fails with ExtractMinutiae's codes or -102; logs as CXGetTemplateFromRaw does.
core::Result<std::vector<std::uint8_t>> TemplateFromRaw(core::GreyView image, const core::TemplateRequest& request);

}  // namespace sarn::processing
