// The trained model as the C++ source the kit compiles: normalisation, weights and bounds, exact to the bit.
#pragma once

#include <string>
#include <vector>

#include "nfiq/nfiq_rule.h"

namespace sarn::nfiqtrain {

// `header` lines go into the opening comment (the command that made the file, what it was trained on).
std::string ModelSource(const nbis::nfiq::NfiqModel& model, const std::vector<std::string>& header);

}  // namespace sarn::nfiqtrain
