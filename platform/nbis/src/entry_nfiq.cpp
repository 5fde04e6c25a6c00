// C entry point of the NFIQ image quality, over the detector and the trained quality model.
#include <cmath>
#include <new>
#include <span>

#include "detect/detector.h"
#include "lfs_params.h"
#include "nbis/nbis.h"
#include "nfiq/nfiq_rule.h"

namespace {

using namespace sarn::nbis;

constexpr double kMmPerInch = 25.4;

int Fail(int code, int* onfiq, float* oconf) {
  if (onfiq) *onfiq = 5;
  if (oconf) *oconf = 0.0f;
  return code;
}

int Rate(int* onfiq, float* oconf, const unsigned char* idata, int iw, int ih, int ppi) {
  // The detector's defaults, as the matcher's minutiae are found and as nfiq-train measured the features.
  detect::Detection detection;
  std::span<const uint8_t> pixels(idata, size_t(iw) * size_t(ih));
  if (detect::DetectMinutiae(pixels, iw, ih, ppi / kMmPerInch, lfsparms{}, detection) !=
      detect::DetectStatus::Ok)
    return Fail(NBIS_NFIQ_BAD_ARGUMENT, onfiq, oconf);
  nfiq::NfiqFeatures features = nfiq::MeasureFeatures(detection);
  if (nfiq::TooPoorToRate(features)) {
    *onfiq = 5;
    *oconf = 1.0f;
    return features.minutiae <= nfiq::kFewestMinutiae ? NBIS_NFIQ_TOO_FEW_MINUTIAE : NBIS_NFIQ_EMPTY_IMAGE;
  }
  nfiq::NfiqValue value = nfiq::RateFeatures(features);
  *onfiq = value.nfiq;
  *oconf = float(value.confidence);
  return NBIS_NFIQ_OK;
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
    return Rate(onfiq, oconf, idata, iw, ih, ippi == -1 ? NBIS_DEFAULT_PPI : ippi);
  } catch (const std::bad_alloc&) {
    return Fail(NBIS_NFIQ_NO_MEMORY, onfiq, oconf);
  } catch (...) {
    return Fail(NBIS_NFIQ_BAD_ARGUMENT, onfiq, oconf);
  }
}
