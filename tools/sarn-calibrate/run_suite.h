// Runs one suite on one image source and prints its report; returns whether every target was met.
#pragma once

#include <cstdio>
#include <functional>

#include "image_source.h"
#include "suite.h"

namespace sarn::calibrate {

bool RunSuite(const Suite& suite, const ImageSource& source, std::FILE* out);

// How impression `impression` of finger `finger` of the genuine set is taken.
ImpressionSpec GenuineSpec(const Suite& suite, int finger, int impression);

// Runs work(0) .. work(count - 1) on a few threads; each index runs once.
void ParallelFor(int count, const std::function<void(int)>& work);

}  // namespace sarn::calibrate
