// Finger image records from grey images, and images and templates from finger image records.
#include <vector>

#include "api/ApiSupport.h"
#include "api/Guard.h"
#include "processing/GrayPng.h"
#include "processing/ProcessingSeams.h"

using namespace sarn::processing;

namespace {

constexpr int kCompressionRaw = 0;
constexpr int kCompressionWsq = 2;
constexpr int kCompressionPng = 5;
constexpr int kPngBitDepth = 8;

// The record of the chosen compression, or a code to return at once.
struct RecordStep {
  int earlyResult = kCxOk;  // non-zero: return this at once
  int created = kFirFailed;
  api::FirPtr record;
};

RecordStep CreateRecord(std::span<const std::uint8_t> data, int width, int height, int fingerPosition,
                        int impressionType, int certified) {
  RecordStep step;
  FIRecord* record = nullptr;
  step.created = FIRecordCreateFromImage(&record, height, width, fingerPosition, impressionType, certified,
                                         data.data(), static_cast<int>(data.size()));
  step.record.reset(step.created == kFirOk ? record : nullptr);
  return step;
}

RecordStep WsqRecord(const std::uint8_t* image, int width, int height, int resolutionDpi, int fingerPosition,
                     int impressionType, int certified) {
  std::vector<std::uint8_t> working(api::PixelCount(width, height));
  int length = 0;
  if (GetWsqFromRaw(working, &length, image, width, height, resolutionDpi) != kCxOk) {
    RecordStep failed;
    failed.earlyResult = kCxFailed;
    return failed;
  }
  api::Progress("CXGetWsqFromRaw return success");
  RecordStep step = CreateRecord({working.data(), static_cast<std::size_t>(length)}, width, height, fingerPosition,
                                 impressionType, certified);
  api::Progress("CXFIRecordCreateFromImage return success");
  return step;
}

RecordStep PngRecord(const std::uint8_t* image, int width, int height, int fingerPosition, int impressionType,
                     int certified) {
  std::uint8_t* png = nullptr;
  int length = 0;
  const int written = Seams().pngWriteMemory(&png, &length, width, height, image, kPngBitDepth);
  api::MallocPtr<std::uint8_t> owned(png);
  if (written != kPngOk) {
    RecordStep failed;
    failed.earlyResult = MapPngWriterCode(written);
    return failed;
  }
  return CreateRecord({png, static_cast<std::size_t>(length)}, width, height, fingerPosition, impressionType,
                      certified);
}

int FailImage(Output firOut, int* firSize) {
  api::Progress("FIR is empty");
  if (!firOut.empty()) {
    firOut[0] = 0;
  }
  *firSize = 0;
  api::Progress("End of Image Process");
  return kCxFailed;
}

int FailExtraction(int* tplSize, int result) {
  api::Progress("FMR is empty");
  *tplSize = 0;
  api::Progress("End of Extraction Process");
  return result;
}

// The decoded image data of the record's last view, with the finger position.
struct DecodedImage {
  WsqImage wsq;
  int fingerPosition = 0;
};

// 0 when the last view's data could be read (step 1) and decoded as WSQ (step 2); else the failing step.
int DecodeRecordImage(const std::uint8_t* fir, int firLen, DecodedImage& image) {
  std::uint8_t* data = nullptr;
  int length = 0;
  if (FIRGetImageData(&data, &length, &image.fingerPosition, fir, firLen) != kFirOk) {
    return 1;
  }
  api::MallocPtr<std::uint8_t> owned(data);
  bool decoded = false;
  try {
    auto read = Seams().wsqDecode({data, data != nullptr ? static_cast<std::size_t>(std::max(length, 0)) : 0});
    decoded = read && api::HoldsItsPixels(read->image);
    if (decoded) image.wsq = std::move(*read);
  } catch (const std::bad_alloc&) {
    decoded = false;
  }
  return decoded ? 0 : 2;
}

}  // namespace

static int GetFIRFromRawBody(Output firOut, int* firSize, const std::uint8_t* image, int width, int height,
                             int bitDepth, int resolutionDpi, int compression, int fingerPosition, int impressionType,
                             int certified) {
  if (!InSizeWindow(width, height)) {
    return kCxSizeOutsideWindow;
  }
  if (firSize == nullptr || image == nullptr) {
    return kCxEmptyArgument;
  }
  api::Progress("Start of Image Process");
  RecordStep step;
  switch (compression) {
    case kCompressionRaw:
      step = CreateRecord({image, api::PixelCount(width, height)}, width, height, fingerPosition, impressionType,
                          certified);
      break;
    case kCompressionWsq:
      step = WsqRecord(image, width, height, resolutionDpi, fingerPosition, impressionType, certified);
      break;
    case kCompressionPng:
      step = PngRecord(image, width, height, fingerPosition, impressionType, certified);
      break;
    default:
      return kCxBadCompression;
  }
  if (step.earlyResult != kCxOk) {
    return step.earlyResult;
  }
  if (!step.record || FIRSetCompressionAlgorithm(step.record.get(), static_cast<unsigned>(compression)) != kFirOk) {
    return FailImage(firOut, firSize);
  }
  int nfiq = 0;
  if (CXGetNFIQValue(&nfiq, image, width, height, bitDepth, resolutionDpi) != kCxOk ||
      FIRSetImageQuality(step.record.get(), 1, NfiqToQuality(nfiq)) != kFirOk) {
    return FailImage(firOut, firSize);
  }
  std::uint8_t* bytes = nullptr;
  int length = 0;
  if (FIRSaveToMemory(&bytes, &length, step.record.get()) != kFirOk) {
    return FailImage(firOut, firSize);
  }
  api::MallocPtr<std::uint8_t> saved(bytes);
  step.record.reset();
  if (!api::CopyOut(firOut, {bytes, static_cast<std::size_t>(length)})) {
    *firSize = 0;
    api::Progress("End of Image Process");
    return kCxOutputCapacityTooSmall;
  }
  *firSize = length;
  api::Progress("End of Image Process");
  return kCxOk;
}

int sarn::processing::GetFIRFromRaw(Output firOut, int* firSize, const std::uint8_t* image, int width, int height,
                                    int bitDepth, int resolutionDpi, int compression, int fingerPosition,
                                    int impressionType, int certified) {
  return api::Guarded("CXGetFIRFromRaw", [&] {
    return GetFIRFromRawBody(firOut, firSize, image, width, height, bitDepth, resolutionDpi, compression,
                             fingerPosition, impressionType, certified);
  });
}

static int GetTemplateFromFIRBody(Output tplOut, int* tplSize, const std::uint8_t* fir, int firLen, int impressionType,
                                  int nfiq, int maxMinutiae, int useFingerJet) {
  if (tplSize == nullptr) {
    return kCxEmptyArgument;
  }
  api::Progress("Start of Extraction Process");
  if (fir == nullptr || firLen <= 0 || fir[0] == 0) {
    api::Progress("Argument is empty");
    *tplSize = 0;
    api::Progress("End of Extraction Process");
    return kCxEmptyArgument;
  }
  DecodedImage image;
  if (DecodeRecordImage(fir, firLen, image) != 0) {
    return FailExtraction(tplSize, kCxFailed);
  }
  int length = 0;
  const sarn::core::GreyImage& decoded = image.wsq.image;
  const int result =
      GetTemplateFromRaw(tplOut, &length, decoded.pixels.data(), decoded.width, decoded.height, image.wsq.depth,
                         decoded.ppi, impressionType, image.fingerPosition, nfiq, maxMinutiae, useFingerJet);
  if (result != kCxOk) {
    return FailExtraction(tplSize, result == kCxOutputCapacityTooSmall ? result : kCxFailed);
  }
  if (tplOut.data() == nullptr) {
    return FailExtraction(tplSize, kCxFailed);
  }
  *tplSize = length;
  api::Progress("End of Extraction Process");
  return kCxOk;
}

int sarn::processing::GetTemplateFromFIR(Output tplOut, int* tplSize, const std::uint8_t* fir, int firLen,
                                         int impressionType, int nfiq, int maxMinutiae, int useFingerJet) {
  return api::Guarded("CXGetTemplateFromFIR", [&] {
    return GetTemplateFromFIRBody(tplOut, tplSize, fir, firLen, impressionType, nfiq, maxMinutiae, useFingerJet);
  });
}

static int GetRawFromFIRBody(Output image, int* width, int* height, int* bitDepth, int* resolution,
                             const std::uint8_t* fir, int firLen) {
  int* outputs[] = {width, height, bitDepth, resolution};
  for (int* output : outputs) {
    if (output == nullptr) return kCxEmptyArgument;
    *output = 0;
  }
  DecodedImage decoded;
  if (fir == nullptr || firLen <= 0 || DecodeRecordImage(fir, firLen, decoded) != 0) {
    return kCxFailed;
  }
  if (!api::CopyOut(image, decoded.wsq.image.pixels)) {
    return kCxOutputCapacityTooSmall;
  }
  *width = decoded.wsq.image.width;
  *height = decoded.wsq.image.height;
  *bitDepth = decoded.wsq.depth;
  *resolution = decoded.wsq.image.ppi;
  return kCxOk;
}

int sarn::processing::GetRawFromFIR(Output image, int* width, int* height, int* bitDepth, int* resolution,
                                    const std::uint8_t* fir, int firLen) {
  return api::Guarded("CXGetRawFromFIR",
                      [&] { return GetRawFromFIRBody(image, width, height, bitDepth, resolution, fir, firLen); });
}
