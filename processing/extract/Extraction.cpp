// The C forms of extraction and NFIQ, as adapters over the template route.
#include <cstdlib>
#include <new>
#include <vector>

#include "core/MinutiaAngle.h"
#include "processing/ErrorLogs.h"
#include "processing/Extraction.h"
#include "processing/ProcessingSeams.h"
#include "processing/TemplateRoute.h"
#include "route/RouteDetails.h"

using namespace sarn;

namespace {

core::MutableGreyView ViewOf(CXImage& image) { return {image.pixels, image.width, image.height, image.resolution}; }

// The minutiae as a malloc'd array of malloc'd compact minutiae, or nullptr.
CXFMinutia** CompactMinutiae(const std::vector<core::Minutia>& minutiae) {
  auto** array = static_cast<CXFMinutia**>(
      std::calloc(minutiae.empty() ? 1 : minutiae.size(), sizeof(CXFMinutia*)));
  for (std::size_t i = 0; array != nullptr && i < minutiae.size(); ++i) {
    const core::Minutia& m = minutiae[i];
    array[i] = CXFMinutiaCreate(m.x, m.y, core::RecordType(m.kind), m.angle.CompactUnits(), m.Quality());
    if (array[i] == nullptr) {
      CXFMinutiaeFree(array, static_cast<int>(i));
      return nullptr;
    }
  }
  return array;
}

// The detector's binarised image as a new image descriptor (an empty one when the detector gave none).
CXImage* BinarisedImage(const processing::FoundMinutiae& found) {
  if (!found.binarised.empty()) {
    return CXImageCreateCopy(found.binarised.data(), found.width, found.height, 8, 0, kCXImageBinarised);
  }
  auto* described = static_cast<CXImage*>(std::calloc(1, sizeof(CXImage)));
  if (described != nullptr) described->kind = kCXImageBinarised;
  return described;
}

}  // namespace

int sarn::processing::DirectionToCompactAngle(int direction) {
  return core::MinutiaAngle::FromDetectorSteps(direction).CompactUnits();
}

int DetectMinutiaeNbis(CXImage* image, CXImage** binarised, int* count, CXFMinutia*** minutiae) {
  if (count != nullptr) *count = 0;
  if (image == nullptr || image->pixels == nullptr || binarised == nullptr || count == nullptr ||
      minutiae == nullptr) {
    return kCxfFailed;
  }
  auto found = processing::DetectAtDepth(ViewOf(*image), image->depth);
  if (!found) return kCxfFailed;
  processing::KeepForRecords(found.value());
  CXFMinutia** array = CompactMinutiae(found->minutiae);
  if (array == nullptr) return kCxfFailed;
  CXImage* described = BinarisedImage(found.value());
  if (described == nullptr) {
    CXFMinutiaeFree(array, static_cast<int>(found->minutiae.size()));
    return kCxfFailed;
  }
  *binarised = described;
  *count = static_cast<int>(found->minutiae.size());
  *minutiae = array;
  return kCxfOk;
}

int CXFPExtract(CXImage* image, int fingerPosition, int impressionType, int* status, CXImage** binarised,
                CXFRecord** record, int maxMinutiae) {
  if (image == nullptr || image->pixels == nullptr || binarised == nullptr || record == nullptr) {
    return kCxfStepFailed;
  }
  CXFRecord* made = nullptr;
  if (CXFRecordCreate(static_cast<std::uint16_t>(image->width), static_cast<std::uint16_t>(image->height),
                      static_cast<std::uint16_t>(image->resolution), static_cast<std::uint16_t>(image->resolution),
                      0, &made) != kCxfOk) {
    WriteCxfLog("Cannot Create Memory for HCXFRecord");
    return kCxfNoMemory;
  }
  const auto found = processing::ExtractAtDepth(ViewOf(*image), maxMinutiae, image->depth);
  CXFMinutia** minutiae = found ? CompactMinutiae(found->minutiae) : nullptr;
  CXImage* described = minutiae != nullptr ? BinarisedImage(found.value()) : nullptr;
  if (described == nullptr) {
    if (minutiae != nullptr) CXFMinutiaeFree(minutiae, static_cast<int>(found->minutiae.size()));
    CXFRecordDestroy(made);
    return found ? kCxfNoMinutiae : found.error();
  }
  CXFRecordSetFingerPosition(made, fingerPosition);
  CXFRecordSetImpressionType(made, impressionType);
  CXFRecordSetMinutiae(made, static_cast<int>(found->minutiae.size()), minutiae);
  *binarised = described;
  *record = made;
  if (status != nullptr) *status = 1;
  return kCxfOk;
}

int EnhanceWithEngine(std::uint8_t* pixels, int width, int height, int resolutionDpi) {
  return processing::Enhance({pixels, width, height, resolutionDpi});
}

int ComputeNfiq(const std::uint8_t* pixels, int width, int height, int depth, int ppi) {
  if (depth != processing::kDetectorDepth || pixels == nullptr) return kCxfFailed;
  try {
    const core::Result<int> rated = processing::Seams().computeNfiq({pixels, width, height, ppi});
    return rated ? rated.value() : kCxfFailed;
  } catch (const std::bad_alloc&) {
    return kCxfFailed;
  }
}

int GetImageNfiq(const CXImage* image, int* nfiq) {
  if (nfiq == nullptr) {
    return kCxfOk;
  }
  const int value = image != nullptr ? ComputeNfiq(image->pixels, image->width, image->height, image->depth,
                                                   image->resolution)
                                     : kCxfFailed;
  *nfiq = processing::IsNfiq(value) ? value : kWorstNfiq;
  return kCxfOk;
}
