// The engine's direction function as the passes use it.
#pragma once

namespace sarn::engine {

// The DirectionCode (0..239, 1.5-degree steps, y down) of the vector from (x0, y0) to (x1, y1).
int DirectionCodeFromTo(int x0, int y0, int x1, int y1);

}  // namespace sarn::engine
