/* The header compiles as C and every entry point can be called from C. */
#include <stddef.h>
#include <stdlib.h>

#include "nbis/nbis.h"

int nbis_c_call_every_entry_point(void) {
  static unsigned char pixels[32 * 32];
  MINUTIAE *minutiae = NULL;
  int *quality = NULL, *direction = NULL, *low_contrast = NULL, *low_flow = NULL, *high_curve = NULL;
  int map_w = 0, map_h = 0, bw = 0, bh = 0, bd = 0;
  unsigned char *binarised = NULL;
  int nfiq = 0, flag = 0, calls = 0;
  float confidence = 0.0f;
  static struct xytq_struct loaded;
  static struct xyt_struct empty;
  struct xyt_struct *pruned;
  int result = get_minutiae(&minutiae, &quality, &direction, &low_contrast, &low_flow, &high_curve, &map_w, &map_h,
                            &binarised, &bw, &bh, &bd, pixels, 32, 32, 8, 19.685, &lfsparms_V2);
  if (result == 0) {
    free_minutiae(minutiae);
    free(quality);
    free(direction);
    free(low_contrast);
    free(low_flow);
    free(high_curve);
    free(binarised);
  }
  ++calls;
  comp_nfiq(&nfiq, &confidence, pixels, 32, 32, 8, 500, &flag);
  ++calls;
  loaded.nrows = 0;
  pruned = bz_prune(&loaded, verbose_load);
  free(pruned);
  ++calls;
  empty.nrows = 0;
  if (bozorth_probe_init(&empty) >= -1) ++calls;
  if (bz_match_score(0, &empty, &empty) >= -1) ++calls;
  return calls + (max_minutiae + min_computable_minutiae + m1_xyt + verbose_bozorth) * 0;
}
