// Ground truth of the master and of impressions from the master's minutiae and singular points.
#pragma once

#include "finger_data.h"

namespace fpgen {

Truth BuildMasterTruth(const FingerData& finger);
Truth BuildImpressionTruth(const FingerData& finger, const ImpressionData& impression, int impressionNumber);

}  // namespace fpgen
