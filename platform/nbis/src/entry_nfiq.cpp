// C entry point of the NFIQ image quality.
#include "nbis/nbis.h"

extern "C" int comp_nfiq(int *onfiq, float *oconf, unsigned char *idata, const int iw, const int ih, const int id,
                         const int ippi, int *optflag) {
  (void)idata; (void)iw; (void)ih; (void)id; (void)ippi; (void)optflag;
  if (onfiq) *onfiq = 5;
  if (oconf) *oconf = 0.0f;
  return NBIS_NFIQ_BAD_ARGUMENT;
}
