// The route's steps for images the C entry points describe with a bit depth: the detector and NFIQ read 8-bit
// images only, so any other depth finds no minutiae and rates 5, as the C calls have always answered.
#pragma once

#include "processing/Extraction.h"
#include "processing/TemplateRoute.h"

namespace sarn::processing {

inline constexpr int kDetectorDepth = 8;

// NFIQ values run from 1 (best) to 5.
inline bool IsNfiq(int nfiq) { return nfiq >= 1 && nfiq <= kWorstNfiq; }

core::Result<FoundMinutiae> DetectAtDepth(core::MutableGreyView enhanced, int depth);
core::Result<FoundMinutiae> ExtractAtDepth(core::MutableGreyView image, int maxMinutiae, int depth);
int NfiqAtDepth(core::GreyView image, int depth);
core::Result<std::vector<std::uint8_t>> TemplateAtDepth(core::GreyView image, int depth,
                                                        const core::TemplateRequest& request);

}  // namespace sarn::processing
