// The detector's and NFIQ's C++ forms.
#include "nbis/detection.h"

#include <new>
#include <utility>

#include "detect/detector.h"
#include "lfs_params.h"
#include "nbis/nbis.h"
#include "nfiq/nfiq_rule.h"

namespace sarn::nbis {
namespace {

constexpr double kMillimetresPerInch = 25.4;

bool SideInRange(int side) { return side >= NBIS_MIN_IMAGE_SIDE && side <= NBIS_MAX_IMAGE_SIDE; }
bool Detectable(const core::GreyView& image) {
  return image.pixels != nullptr && SideInRange(image.width) && SideInRange(image.height);
}

}  // namespace

core::Result<Detection> DetectMinutiae(core::GreyView image, double pixelsPerMillimetre) {
  using Failed = core::Result<Detection>;
  if (!Detectable(image)) return Failed::Failure(NBIS_MINUTIAE_BAD_ARGUMENT);
  try {
    detect::Detection found;
    if (detect::DetectMinutiae(image.Bytes(), image.width, image.height, pixelsPerMillimetre, lfsparms_V2, found) !=
        detect::DetectStatus::Ok)
      return Failed::Failure(NBIS_MINUTIAE_BAD_ARGUMENT);
    Detection out;
    out.minutiae = std::move(found.minutiae);
    out.width = found.binary.width;
    out.height = found.binary.height;
    out.binarised = std::move(found.binary.cells);
    return out;
  } catch (const std::bad_alloc&) {
    return Failed::Failure(NBIS_MINUTIAE_NO_MEMORY);
  }
}

core::Result<NfiqRating> RateNfiq(core::GreyView image) {
  using Failed = core::Result<NfiqRating>;
  if (!Detectable(image) || image.ppi <= 0) return Failed::Failure(NBIS_NFIQ_BAD_ARGUMENT);
  try {
    // The detector's defaults, as the matcher's minutiae are found and as nfiq-train measured the features.
    detect::Detection detection;
    if (detect::DetectMinutiae(image.Bytes(), image.width, image.height, image.ppi / kMillimetresPerInch,
                               lfsparms{}, detection) != detect::DetectStatus::Ok)
      return Failed::Failure(NBIS_NFIQ_BAD_ARGUMENT);
    const nfiq::NfiqFeatures features = nfiq::MeasureFeatures(detection);
    NfiqRating rating;
    if (nfiq::TooPoorToRate(features)) {
      rating.nfiq = 5;
      rating.confidence = 1.0f;
      rating.code = features.minutiae <= nfiq::kFewestMinutiae ? NBIS_NFIQ_TOO_FEW_MINUTIAE : NBIS_NFIQ_EMPTY_IMAGE;
      return rating;
    }
    const nfiq::NfiqValue value = nfiq::RateFeatures(features);
    rating.nfiq = value.nfiq;
    rating.confidence = float(value.confidence);
    rating.code = NBIS_NFIQ_OK;
    return rating;
  } catch (const std::bad_alloc&) {
    return Failed::Failure(NBIS_NFIQ_NO_MEMORY);
  }
}

}  // namespace sarn::nbis
