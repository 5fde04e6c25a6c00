// The matcher settings. A program linked with a real NBIS defines these itself.
#include "nbis/nbis.h"

extern "C" {
int max_minutiae = DEFAULT_BOZORTH_MINUTIAE;
int min_computable_minutiae = MIN_COMPUTABLE_BOZORTH_MINUTIAE;
// The kit's lists carry y down with angles counter-clockwise as seen: read them as such.
int m1_xyt = 1;
int verbose_load = 0;
int verbose_bozorth = 0;
}
