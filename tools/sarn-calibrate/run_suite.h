// Runs one suite on one image source and prints its report; returns whether every target was met.
#pragma once

#include <cstdio>

#include "image_source.h"
#include "suite.h"

namespace sarn::calibrate {

bool RunSuite(const Suite& suite, const ImageSource& source, std::FILE* out);

}  // namespace sarn::calibrate
