// C entry points of the bozorth3 matcher.
#include "nbis/nbis.h"

extern "C" {

struct xyt_struct *bz_prune(struct xytq_struct *xytq_s, int verbose_load_flag) {
  (void)xytq_s; (void)verbose_load_flag;
  return nullptr;
}

int bozorth_probe_init(struct xyt_struct *pstruct) {
  (void)pstruct;
  return NBIS_BOZORTH_BAD_ARGUMENT;
}

int bz_match_score(int probe_len, struct xyt_struct *pstruct, struct xyt_struct *gstruct) {
  (void)probe_len; (void)pstruct; (void)gstruct;
  return NBIS_BOZORTH_BAD_ARGUMENT;
}

}  // extern "C"
