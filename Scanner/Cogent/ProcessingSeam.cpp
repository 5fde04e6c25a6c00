#include "ProcessingSeam.h"

#include <algorithm>
#include <atomic>

#include "processing/ProcessingApi.h"
#include "processing/TemplateRoute.h"

namespace sarn::csd200 {
namespace {

LibraryProcessing gLibrary;
std::atomic<Processing*> gProcessing{nullptr};

// kCxOk for an image the library reads, else the code its C calls give.
int Refusal(const GreyView& image) {
  if (image.Empty()) return kCxFailed;
  return processing::InSizeWindow(image.width, image.height) ? kCxOk : kCxSizeOutsideWindow;
}

}  // namespace

Processing& CurrentProcessing() {
  Processing* processing = gProcessing.load(std::memory_order_acquire);
  return processing != nullptr ? *processing : gLibrary;
}

void SetProcessingForTesting(Processing* processing) { gProcessing.store(processing, std::memory_order_release); }

int LibraryProcessing::Nfiq(const GreyView& image, std::int32_t& nfiq) {
  if (const int refused = Refusal(image); refused != kCxOk) return refused;
  nfiq = processing::Nfiq(image);
  return kCxOk;
}

int LibraryProcessing::Template(const GreyView& image, const TemplateRequest& request, std::span<std::uint8_t> out,
                                std::int32_t& size) {
  size = 0;
  if (const int refused = Refusal(image); refused != kCxOk) return refused;
  const auto record = processing::TemplateFromRaw(image, request);
  if (!record) return record.error();
  if (record->size() > out.size()) return kCxOutputCapacityTooSmall;
  std::copy(record->begin(), record->end(), out.begin());
  size = static_cast<std::int32_t>(record->size());
  return kCxOk;
}

}  // namespace sarn::csd200
