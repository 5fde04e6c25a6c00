// The run coding of the orientation grid inside a template.
#pragma once

#include "TemplateBytes.h"
#include "engine/EngineFeatures.h"

namespace sarn::engine {

// Writes the columns and rows (each clamped to 1..128, less one) and the codes of the grid, row by row.
void EnginePackOrientation(const OrientationGrid& grid, ByteSink& out);

// Reads an orientation block into `grid`; false when the bytes end early or the codes are malformed (a code
// 121..125, a run past the end of its row, empty rows past the last row, a size above 128).
bool EngineUnpackOrientation(ByteSource& in, OrientationGrid& grid);

}  // namespace sarn::engine
