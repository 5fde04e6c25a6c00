// C entry point of the NFIQ image quality, over the detector and the trained quality model.
#include "nbis/detection.h"
#include "nbis/nbis.h"

namespace {

int Fail(int code, int* onfiq, float* oconf) {
  if (onfiq) *onfiq = 5;
  if (oconf) *oconf = 0.0f;
  return code;
}

}  // namespace

extern "C" int comp_nfiq(int *onfiq, float *oconf, unsigned char *idata, const int iw, const int ih, const int id,
                         const int ippi, int * /*optflag*/) {
  if (!onfiq || !oconf || !idata) return Fail(NBIS_NFIQ_BAD_ARGUMENT, onfiq, oconf);
  if (id != 8) return Fail(NBIS_NFIQ_BAD_DEPTH, onfiq, oconf);
  if (ippi == 0 || ippi < -1) return Fail(NBIS_NFIQ_BAD_ARGUMENT, onfiq, oconf);
  if (iw < NBIS_MIN_IMAGE_SIDE || ih < NBIS_MIN_IMAGE_SIDE || iw > NBIS_MAX_IMAGE_SIDE || ih > NBIS_MAX_IMAGE_SIDE)
    return Fail(NBIS_NFIQ_BAD_ARGUMENT, onfiq, oconf);
  try {
    const auto rated = sarn::nbis::RateNfiq({idata, iw, ih, ippi == -1 ? NBIS_DEFAULT_PPI : ippi});
    if (!rated) return Fail(rated.error(), onfiq, oconf);
    *onfiq = rated->nfiq;
    *oconf = rated->confidence;
    return rated->code;
  } catch (...) {
    return Fail(NBIS_NFIQ_BAD_ARGUMENT, onfiq, oconf);
  }
}
