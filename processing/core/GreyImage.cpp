#include <atomic>

#include "core/GreyView.h"

namespace sarn::core {
namespace {

std::atomic<unsigned long long> gCopies{0};

}  // namespace

GreyImage GreyImage::CopyOf(GreyView view) {
  GreyImage image;
  const std::span<const std::uint8_t> bytes = view.Bytes();
  image.pixels.assign(bytes.begin(), bytes.end());
  image.width = view.width;
  image.height = view.height;
  image.ppi = view.ppi;
  gCopies.fetch_add(1, std::memory_order_relaxed);
  return image;
}

unsigned long long FullImageCopies() { return gCopies.load(std::memory_order_relaxed); }

}  // namespace sarn::core
