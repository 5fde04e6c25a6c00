// Template extraction from a grey image: the compact record's route and the FingerJet route.
#include <vector>

#include "api/ApiSupport.h"
#include "api/Guard.h"
#include "processing/Extraction.h"
#include "processing/ProcessingSeams.h"

using namespace sarn::processing;

namespace {

bool IsNfiq(int nfiq) { return nfiq >= 1 && nfiq <= kWorstNfiq; }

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
  api::ImagePtr source(CXImageCreateCopy(image, width, height, bitDepth, resolutionDpi, kCXImageSource));
  if (!source) {
    return FailTemplate(tplSize, kCxNoMemory);
  }
  int status = 0;
  CXImage* binarised = nullptr;
  CXFRecord* extracted = nullptr;
  const int extractedResult =
      CXFPExtract(source.get(), fingerPosition, impressionType, &status, &binarised, &extracted, maxMinutiae);
  if (extractedResult != kCxOk) {
    return FailTemplate(tplSize, extractedResult);
  }
  source.reset();
  CXImageDestroy(binarised);
  api::CompactPtr compact(extracted);
  api::Progress("CXFPExtract return Success");
  FMRBuffer* built = nullptr;
  if (FMRecordCreateFromCXFRecord(compact.get(), &built) != kFmrOk) {
    return FailTemplate(tplSize, kCxProcessingError);
  }
  api::BufferPtr record(built);
  compact.reset();
  api::Progress("FMRecordCreateFromCXFRecord return Success");
  if (!IsNfiq(nfiq) && CXGetNFIQValue(&nfiq, image, width, height, bitDepth, resolutionDpi) != kCxOk) {
    return FailTemplate(tplSize, kCxProcessingError);
  }
  api::Progress("CXGetNFIQValue return Success");
  FMRecordSetQuality(record.get(), nfiq);
  if (tplOut.data() == nullptr) {
    return FailTemplate(tplSize, kCxProcessingError);
  }
  if (!api::CopyOut(tplOut, api::BytesOf(record.get()))) {
    return FailTemplate(tplSize, kCxOutputCapacityTooSmall);
  }
  *tplSize = record->length;
  return EndExtraction(tplSize, kCxOk);
}

int FingerJetRoute(Output tplOut, int* tplSize, const std::uint8_t* image, int width, int height, int bitDepth,
                   int resolutionDpi, int impressionType, int fingerPosition, int nfiq) {
  if (!IsNfiq(nfiq)) {
    const int computed = CXGetNFIQValue(&nfiq, image, width, height, bitDepth, resolutionDpi);
    if (computed != kCxOk) {
      api::Progress("ImageQuality Computation Failed");
      return EndExtraction(tplSize, computed);
    }
  }
  api::Progress("Image Quality Computation Success");
  const int quality = (6 - nfiq) * 20;
  std::vector<std::uint8_t> enhanced(image, image + api::PixelCount(width, height));
  const int enhancement = EnhanceWithEngine(enhanced.data(), width, height, resolutionDpi);
  if (enhancement != kCxOk && enhancement != kCxNoMinutiae) {
    api::Progress("CXEnhanceImage Failed");
    return EndExtraction(tplSize, enhancement);
  }
  api::Progress("CXEnhanceImage return Success");
  int length = 0;
  const int result = FingerJetExtract(tplOut, &length, enhanced.data(), width, height, bitDepth, resolutionDpi,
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
