// The FingerJet route's extraction: CXFExtract over CreateFmdFromRaw over the FingerJet kit's four calls.
#include <vector>

#include "api/ApiSupport.h"
#include "api/Guard.h"
#include "processing/ProcessingSeams.h"

using namespace sarn::processing;

namespace {

constexpr int kFingerJetPixelsPerInch = 500;
constexpr int kFingerJetMaxSide = 2000;
constexpr long kMinSideTimesPpi = 75000;
constexpr long kMaxWidthTimesPpi = 406000;
constexpr long kMaxHeightTimesPpi = 500000;
constexpr std::uint16_t kFingerJetPixelsPerCentimetre = 197;

bool FingerJetSupportsSize(int width, int height) {
  const long w = static_cast<long>(width) * kFingerJetPixelsPerInch;
  const long h = static_cast<long>(height) * kFingerJetPixelsPerInch;
  return width <= kFingerJetMaxSide && height <= kFingerJetMaxSide && w >= kMinSideTimesPpi &&
         w <= kMaxWidthTimesPpi && h >= kMinSideTimesPpi && h <= kMaxHeightTimesPpi;
}

FjxParameters MakeParameters(int width, int height, int quality, int fingerPosition, int impressionType) {
  FjxParameters p{};
  p.length = sizeof(FjxParameters);
  p.tag = FJX_PARAMETERS_TAG;
  p.fingerPosition = static_cast<std::uint16_t>(fingerPosition);
  p.xResolution = kFingerJetPixelsPerCentimetre;
  p.yResolution = kFingerJetPixelsPerCentimetre;
  p.width = static_cast<std::uint16_t>(width);
  p.height = static_cast<std::uint16_t>(height);
  p.quality = static_cast<std::uint8_t>(quality);
  p.impressionType = static_cast<std::uint8_t>(impressionType);
  return p;
}

int ExportWithKit(FjxObject* context, int width, int height, const std::uint8_t* image,
                  const FjxParameters& parameters, std::uint8_t* record, int* size) {
  FjxObject* featureSet = nullptr;
  const unsigned created = Seams().fingerJetCreateFeatureSet(context, image, api::PixelCount(width, height),
                                                             static_cast<unsigned>(width),
                                                             static_cast<unsigned>(height), &featureSet);
  if (created != FJX_OK) {
    return created == FJX_NO_MINUTIAE ? kFmdRejectedImage : kFmdExtractionFailed;
  }
  std::size_t length = static_cast<std::size_t>(*size);
  const unsigned exported =
      Seams().fingerJetExport(featureSet, FJX_FORMAT_ISO_19794_2, &parameters, record, &length);
  Seams().fingerJetClose(featureSet);
  if (exported != FJX_OK || length > static_cast<std::size_t>(*size)) {
    return kFmdExtractionFailed;
  }
  *size = static_cast<int>(length);
  return kFmdOk;
}

int MapKitCode(int code) {
  switch (code) {
    case kFmdUnsupportedSize: return kCxFingerJetUnsupportedSize;
    case kFmdRejectedImage: return kCxFingerJetRejectedImage;
    case kFmdBufferTooSmall: return kCxFingerJetBufferTooSmall;
    default: return kCxFingerJetExtractionFailed;
  }
}

}  // namespace

int CreateFmdFromRaw(int width, int height, const std::uint8_t image[], int quality, int fingerPosition,
                     int impressionType, std::uint8_t record[], int* size) {
  if (record == nullptr) {
    return kFmdExtractionFailed;
  }
  if (image == nullptr) {
    return kFmdRejectedImage;
  }
  if (!FingerJetSupportsSize(width, height)) {
    return kFmdUnsupportedSize;
  }
  int defaultSize = kFingerJetRecordBytes;
  int* capacity = size != nullptr ? size : &defaultSize;
  if (*capacity < kFingerJetRecordBytes) {
    return kFmdBufferTooSmall;
  }
  FjxObject* context = nullptr;
  if (Seams().fingerJetCreateContext(&context) != FJX_OK) {
    return kFmdExtractionFailed;
  }
  const FjxParameters parameters = MakeParameters(width, height, quality, fingerPosition, impressionType);
  const int result = ExportWithKit(context, width, height, image, parameters, record, capacity);
  Seams().fingerJetClose(context);
  return result;
}

static int FingerJetExtractBody(Output out, int* outSize, const std::uint8_t* image, int width, int height, int, int,
                                int impressionType, int fingerPosition, int quality) {
  if (outSize == nullptr) {
    return kCxEmptyArgument;
  }
  api::ClearOut(out, kFingerJetRecordBytes);
  std::vector<std::uint8_t> record(kFingerJetRecordBytes);
  int size = kFingerJetRecordBytes;
  const int kit = CreateFmdFromRaw(width, height, image, quality, fingerPosition, impressionType, record.data(),
                                   &size);
  if (kit != kFmdOk) {
    *outSize = 0;
    return MapKitCode(kit);
  }
  if (!api::CopyOut(out, {record.data(), static_cast<std::size_t>(size)})) {
    *outSize = 0;
    return kCxOutputCapacityTooSmall;
  }
  *outSize = size;
  return kCxOk;
}

int sarn::processing::FingerJetExtract(Output out, int* outSize, const std::uint8_t* image, int width, int height,
                                       int bitDepth, int resolution, int impressionType, int fingerPosition,
                                       int quality) {
  return api::Guarded("CXFExtract", [&] {
    return FingerJetExtractBody(out, outSize, image, width, height, bitDepth, resolution, impressionType,
                                fingerPosition, quality);
  });
}
