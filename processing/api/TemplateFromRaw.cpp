// Template extraction from a grey image: the compact record's route and the FingerJet route.
#include <vector>

#include "api/ApiSupport.h"
#include "api/Guard.h"
#include "processing/Extraction.h"
#include "processing/ProcessingSeams.h"
#include "route/RouteDetails.h"

using namespace sarn::processing;
namespace core = sarn::core;

namespace {

int EndExtraction(int* tplSize, int result) {
  if (result != kCxOk) {
    *tplSize = 0;
  }
  api::Progress("End of Extraction Process");
  return result;
}

int FailTemplate(int* tplSize, int result) {
  api::Progress("FMR is empty");
  return EndExtraction(tplSize, result);
}

int CompactRoute(Output tplOut, int* tplSize, const std::uint8_t* image, int width, int height, int bitDepth,
                 int resolutionDpi, int impressionType, int fingerPosition, int nfiq, int maxMinutiae) {
  const core::TemplateRequest request{fingerPosition, impressionType, nfiq, maxMinutiae};
  const auto record = TemplateAtDepth({image, width, height, resolutionDpi}, bitDepth, request);
  if (!record) {
    return FailTemplate(tplSize, record.error());
  }
  if (tplOut.data() == nullptr) {
    return FailTemplate(tplSize, kCxProcessingError);
  }
  if (!api::CopyOut(tplOut, record.value())) {
    return FailTemplate(tplSize, kCxOutputCapacityTooSmall);
  }
  *tplSize = static_cast<int>(record->size());
  return EndExtraction(tplSize, kCxOk);
}

int FingerJetRoute(Output tplOut, int* tplSize, const std::uint8_t* image, int width, int height, int bitDepth,
                   int resolutionDpi, int impressionType, int fingerPosition, int nfiq) {
  if (!IsNfiq(nfiq)) {
    nfiq = NfiqAtDepth({image, width, height, resolutionDpi}, bitDepth);
  }
  api::Progress("Image Quality Computation Success");
  const int quality = (6 - nfiq) * 20;
  core::GreyImage enhanced = core::GreyImage::CopyOf({image, width, height, resolutionDpi});
  const int enhancement = Enhance(enhanced.Mutable());
  if (enhancement != kCxOk && enhancement != kCxNoMinutiae) {
    api::Progress("CXEnhanceImage Failed");
    return EndExtraction(tplSize, enhancement);
  }
  api::Progress("CXEnhanceImage return Success");
  int length = 0;
  const int result = FingerJetExtract(tplOut, &length, enhanced.pixels.data(), width, height, bitDepth, resolutionDpi,
                                      impressionType, fingerPosition, quality);
  if (result == kCxOk) {
    api::Progress("CXFExtract return Success");
    *tplSize = length;
  } else {
    api::Progress("CXFExtract Failed ");
  }
  return EndExtraction(tplSize, result);
}

}  // namespace

static int GetTemplateFromRawBody(Output tplOut, int* tplSize, const std::uint8_t* image, int width, int height,
                                  int bitDepth, int resolutionDpi, int impressionType, int fingerPosition, int nfiq,
                                  int maxMinutiae, int useFingerJet) {
  if (!InSizeWindow(width, height)) {
    return kCxSizeOutsideWindow;
  }
  if (tplSize == nullptr || image == nullptr) {
    return kCxEmptyArgument;
  }
  api::Progress("Start of Extraction Process");
  if (useFingerJet != 0) {
    return FingerJetRoute(tplOut, tplSize, image, width, height, bitDepth, resolutionDpi, impressionType,
                          fingerPosition, nfiq);
  }
  return CompactRoute(tplOut, tplSize, image, width, height, bitDepth, resolutionDpi, impressionType,
                      fingerPosition, nfiq, maxMinutiae);
}

int sarn::processing::GetTemplateFromRaw(Output tplOut, int* tplSize, const std::uint8_t* image, int width, int height,
                                         int bitDepth, int resolutionDpi, int impressionType, int fingerPosition,
                                         int nfiq, int maxMinutiae, int useFingerJet) {
  return api::Guarded("CXGetTemplateFromRaw", [&] {
    return GetTemplateFromRawBody(tplOut, tplSize, image, width, height, bitDepth, resolutionDpi, impressionType,
                                  fingerPosition, nfiq, maxMinutiae, useFingerJet);
  });
}
