// The structures keep NBIS's fields in NBIS's order, so a real NBIS can take this library's place.
#include <cstddef>

#include "nbis/nbis.h"

static_assert(sizeof(int) == 4);
static_assert(offsetof(MINUTIA, x) == 0);
static_assert(offsetof(MINUTIA, y) == 4);
static_assert(offsetof(MINUTIA, ex) == 8);
static_assert(offsetof(MINUTIA, ey) == 12);
static_assert(offsetof(MINUTIA, direction) == 16);
static_assert(offsetof(MINUTIA, reliability) == 24);
static_assert(offsetof(MINUTIA, type) == 32);
static_assert(offsetof(MINUTIA, appearing) == 36);
static_assert(offsetof(MINUTIA, feature_id) == 40);
static_assert(offsetof(MINUTIA, nbrs) == 48);
static_assert(offsetof(MINUTIA, ridge_counts) == 56);
static_assert(offsetof(MINUTIA, num_nbrs) == 64);
static_assert(sizeof(MINUTIA) == 72);

static_assert(offsetof(MINUTIAE, alloc) == 0);
static_assert(offsetof(MINUTIAE, num) == 4);
static_assert(offsetof(MINUTIAE, list) == 8);
static_assert(sizeof(MINUTIAE) == 16);

static_assert(offsetof(xyt_struct, nrows) == 0);
static_assert(offsetof(xyt_struct, xcol) == 4);
static_assert(offsetof(xyt_struct, ycol) == 4 + 4 * MAX_BOZORTH_MINUTIAE);
static_assert(offsetof(xyt_struct, thetacol) == 4 + 8 * MAX_BOZORTH_MINUTIAE);
static_assert(sizeof(xyt_struct) == 2404);

static_assert(offsetof(xytq_struct, nrows) == 0);
static_assert(offsetof(xytq_struct, xcol) == 4);
static_assert(offsetof(xytq_struct, ycol) == 4 + 4 * MAX_FILE_MINUTIAE);
static_assert(offsetof(xytq_struct, thetacol) == 4 + 8 * MAX_FILE_MINUTIAE);
static_assert(offsetof(xytq_struct, qualitycol) == 4 + 12 * MAX_FILE_MINUTIAE);
static_assert(sizeof(xytq_struct) == 16004);
