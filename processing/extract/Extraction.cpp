// The extraction adapter and the NFIQ adapter.
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "processing/ErrorLogs.h"
#include "processing/Extraction.h"
#include "processing/ProcessingSeams.h"

using sarn::processing::Seams;

namespace {

constexpr double kDegreesPerDirection = 11.25;
constexpr int kCompactRidgeEnding = 1;
constexpr int kCompactBifurcation = 2;

int QualityOf(double reliability) { return static_cast<int>(std::lround(reliability * 100.0)); }

// The kept minutiae as a malloc'd array of malloc'd compact minutiae, or nullptr.
CXFMinutia** ConvertMinutiae(const std::vector<sarn::processing::DetectedMinutia>& detected, int* kept) {
  int count = 0;
  for (const auto& m : detected) {
    count += QualityOf(m.reliability) > kDroppedMinutiaQuality ? 1 : 0;
  }
  *kept = count;
  auto** array = static_cast<CXFMinutia**>(std::calloc(static_cast<std::size_t>(count > 0 ? count : 1),
                                                       sizeof(CXFMinutia*)));
  int next = 0;
  for (const auto& m : detected) {
    const int quality = QualityOf(m.reliability);
    if (array == nullptr || quality <= kDroppedMinutiaQuality) {
      continue;
    }
    const int type = m.type == sarn::processing::kDetectorRidgeEnding ? kCompactRidgeEnding : kCompactBifurcation;
    array[next] = CXFMinutiaCreate(m.x, m.y, type, sarn::processing::DirectionToCompactAngle(m.direction), quality);
    if (array[next] == nullptr) {
      CXFMinutiaeFree(array, next);
      return nullptr;
    }
    ++next;
  }
  return array;
}

// Keeps the first `keep` minutiae and frees the others.
void CapMinutiae(CXFMinutia** minutiae, int* count, int keep) {
  for (int i = keep; i < *count; ++i) {
    std::free(minutiae[i]);
    minutiae[i] = nullptr;
  }
  *count = keep;
}

int FailExtraction(const char* text, int code) {
  if (text != nullptr) {
    WriteCxfLog(text);
  }
  Seams().engineTerminate();
  return code;
}

}  // namespace

int sarn::processing::DirectionToCompactAngle(int direction) {
  const long rounded = std::lround(direction * kDegreesPerDirection);
  long degrees = (90 - rounded) % 360;
  if (degrees < 0) {
    degrees += 360;
  }
  return static_cast<int>(degrees / 2);
}

int DetectMinutiaeNbis(CXImage* image, CXImage** binarised, int* count, CXFMinutia*** minutiae) {
  if (count != nullptr) *count = 0;
  if (image == nullptr || image->pixels == nullptr || binarised == nullptr || count == nullptr ||
      minutiae == nullptr) {
    return kCxfFailed;
  }
  StretchContrast(image->pixels, image->width, image->height);
  sarn::processing::DetectorResult detected;
  try {
    if (Seams().detectMinutiae(image->pixels, image->width, image->height, image->depth,
                               kDetectorPixelsPerMillimetre, detected) != 0) {
      return kCxfFailed;
    }
  } catch (const std::bad_alloc&) {
    return kCxfFailed;
  }
  int kept = 0;
  CXFMinutia** array = ConvertMinutiae(detected.minutiae, &kept);
  if (array == nullptr) {
    return kCxfFailed;
  }
  CXImage* described = nullptr;
  if (!detected.binarised.empty()) {
    described = CXImageCreateCopy(detected.binarised.data(), detected.width, detected.height, detected.depth, 0,
                                  kCXImageBinarised);
  } else {
    described = static_cast<CXImage*>(std::calloc(1, sizeof(CXImage)));
    if (described != nullptr) described->kind = kCXImageBinarised;
  }
  if (described == nullptr) {
    CXFMinutiaeFree(array, kept);
    return kCxfFailed;
  }
  *binarised = described;
  *count = kept;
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
  if (Seams().engineInit() != 0) {
    CXFRecordDestroy(made);
    return FailExtraction("Failed to Initialize the Library", kCxfFailed);
  }
  std::vector<std::uint8_t> scratch(kEngineScratchTemplateBytes);
  int scratchLength = 0;
  const int enhanced =
      Seams().enhanceImage(image->width, image->height, image->pixels, image->resolution, scratch.data(),
                           &scratchLength);
  if (enhanced != 0 && enhanced != kCxfNoMinutiae) {
    CXFRecordDestroy(made);
    return FailExtraction("Error in EnhanceImage function Call", kCxfFailed);
  }
  CXImage* detectedImage = nullptr;
  int count = 0;
  CXFMinutia** minutiae = nullptr;
  if (DetectMinutiaeNbis(image, &detectedImage, &count, &minutiae) != kCxfOk || count <= 0) {
    CXFMinutiaeFree(minutiae, count);
    CXImageDestroy(detectedImage);
    CXFRecordDestroy(made);
    return FailExtraction(nullptr, kCxfNoMinutiae);
  }
  if (maxMinutiae > 0 && maxMinutiae < count) {
    CapMinutiae(minutiae, &count, maxMinutiae);
  }
  CXFRecordSetFingerPosition(made, fingerPosition);
  CXFRecordSetImpressionType(made, impressionType);
  CXFRecordSetMinutiae(made, count, minutiae);
  if (Seams().engineTerminate() != 0) {
    WriteCxfLog("Error in Setting Minutiae Count");
    CXImageDestroy(detectedImage);
    CXFRecordDestroy(made);
    return kCxfStepFailed;
  }
  *binarised = detectedImage;
  *record = made;
  if (status != nullptr) *status = 1;
  return kCxfOk;
}

int EnhanceWithEngine(std::uint8_t* pixels, int width, int height, int resolutionDpi) {
  const int init = Seams().engineInit();
  int result = init;
  if (init == 0) {
    std::vector<std::uint8_t> scratch(kEngineScratchTemplateBytes);
    int scratchLength = 0;
    result = Seams().enhanceImage(width, height, pixels, resolutionDpi, scratch.data(), &scratchLength);
  }
  Seams().engineTerminate();
  return result;
}

int ComputeNfiq(const std::uint8_t* pixels, int width, int height, int depth, int ppi) {
  int nfiq = 0;
  try {
    if (Seams().computeNfiq(pixels, width, height, depth, ppi, &nfiq) != 0) {
      return kCxfFailed;
    }
  } catch (const std::bad_alloc&) {
    return kCxfFailed;
  }
  return nfiq;
}

int GetImageNfiq(const CXImage* image, int* nfiq) {
  if (nfiq == nullptr) {
    return kCxfOk;
  }
  const int value = image != nullptr ? ComputeNfiq(image->pixels, image->width, image->height, image->depth,
                                                   image->resolution)
                                     : kCxfFailed;
  *nfiq = value >= 1 && value <= kWorstNfiq ? value : kWorstNfiq;
  return kCxfOk;
}
