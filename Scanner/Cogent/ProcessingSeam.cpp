#include "ProcessingSeam.h"

#include <atomic>

#include "processing/ProcessingApi.h"

namespace sarn::csd200 {
namespace {

LibraryProcessing gLibrary;
std::atomic<Processing*> gProcessing{nullptr};

// True when the view holds width x height pixels of a non-empty image.
bool HoldsItsPixels(const GreyImageView& image) {
  return image.width > 0 && image.height > 0 &&
         image.pixels.size() >= static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
}

}  // namespace

Processing& CurrentProcessing() {
  Processing* processing = gProcessing.load(std::memory_order_acquire);
  return processing != nullptr ? *processing : gLibrary;
}

void SetProcessingForTesting(Processing* processing) { gProcessing.store(processing, std::memory_order_release); }

int LibraryProcessing::Nfiq(const GreyImageView& image, std::int32_t& nfiq) {
  if (!HoldsItsPixels(image)) return kCxFailed;
  int value = 0;
  const int status =
      CXGetNFIQValue(&value, image.pixels.data(), image.width, image.height, image.bitDepth, image.resolutionPpi);
  if (status == kCxOk) nfiq = value;
  return status;
}

int LibraryProcessing::Template(const GreyImageView& image, const TemplateRequest& request,
                                std::span<std::uint8_t> out, std::int32_t& size) {
  if (!HoldsItsPixels(image)) return kCxFailed;
  int written = 0;
  const int status = processing::GetTemplateFromRaw(
      out, &written, image.pixels.data(), image.width, image.height, image.bitDepth, image.resolutionPpi,
      request.impressionType, request.fingerPosition, request.nfiq, request.maxMinutiae,
      request.useFingerJet ? 1 : 0);
  size = written;
  return status;
}

}  // namespace sarn::csd200
