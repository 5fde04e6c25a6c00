// Clean-up of a grown ridge field, so that the master shows exactly the minutiae its truth lists, also after
// resampling into an impression.
#pragma once

#include "ridge_growth.h"
#include "skeleton.h"

namespace fpgen {

// Turns islands and holes smaller than the given area into their surroundings, in the field itself.
void RemoveSmallBlobs(RidgeField& field, int smallestArea);

// The field's ridge pixels (value above 0).
BinaryImage RidgePixels(const RidgeField& field);

// Thins the ridges, prunes short spurs and free stubs from the skeleton, and carves the pruned branches out of
// the field; returns the pruned skeleton. `pruned` tells whether any branch was taken away.
BinaryImage PrunedSkeleton(RidgeField& field, bool& pruned);

// Gives every ridge and every valley a width of at least three pixels along its skeleton, so that resampling
// neither breaks a thin ridge into two endings nor joins two ridges across a thin valley.
void WidenNecks(RidgeField& field);

// Evens out one-pixel bumps on ridge edges (a 3 x 3 mean of the field), on which other thinning methods would
// grow tiny branches.
void SmoothEdges(RidgeField& field);

}  // namespace fpgen
