#include "finger_source.h"

#include <algorithm>
#include <mutex>

#include "cg4/CG4EssentialsApi.h"
#include "fpgen/fpgen.h"
#include "fpgen/image_io.h"

namespace sarn::cg4sim {
namespace {

// Growing a finger takes far longer than rendering an impression of it, so the last finger is kept.
class FingerCache {
 public:
  fpgen::GreyImage Impression(std::uint64_t seed, int impression) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (!finger_ || finger_->seed() != seed) finger_.emplace(fpgen::Finger::Make(seed));
    fpgen::ImpressionRequest request;
    request.impression = impression;
    request.width = CG4_FRAME_WIDTH;
    request.height = CG4_FRAME_HEIGHT;
    auto rendered = finger_->Render(request);
    if (!rendered) return fpgen::MakeGreyImage(CG4_FRAME_WIDTH, CG4_FRAME_HEIGHT);
    return rendered.value().image();
  }

 private:
  std::mutex mutex_;
  std::optional<fpgen::Finger> finger_;
};

FingerCache& Cache() {
  static FingerCache cache;
  return cache;
}

}  // namespace

fpgen::GreyImage SyntheticFinger(std::uint64_t seed, int impression) {
  return Cache().Impression(seed, std::max(impression, 0));
}

fpgen::GreyImage UpsideDown(const fpgen::GreyImage& image) {
  fpgen::GreyImage flipped;
  flipped.width = image.width;
  flipped.height = image.height;
  flipped.pixels.resize(image.pixels.size());
  const auto rowBytes = static_cast<std::size_t>(std::max(image.width, 0));
  for (int row = 0; row < image.height && rowBytes > 0; ++row) {
    const auto from = image.pixels.begin() + static_cast<std::ptrdiff_t>(rowBytes * (image.height - 1 - row));
    std::copy(from, from + static_cast<std::ptrdiff_t>(rowBytes),
              flipped.pixels.begin() + static_cast<std::ptrdiff_t>(rowBytes * row));
  }
  return flipped;
}

std::optional<fpgen::GreyImage> ProduceFinger(const FingerRequest& request, std::string& error) {
  if (request.frame) return *request.frame;
  if (request.file.empty()) return SyntheticFinger(request.seed, request.impression);
  auto read = fpgen::ReadImageFile(request.file);
  if (!read) {
    error = read.error().Text();
    return std::nullopt;
  }
  if (read.value().width != CG4_FRAME_WIDTH || read.value().height != CG4_FRAME_HEIGHT) {
    error = "not " + std::to_string(CG4_FRAME_WIDTH) + " x " + std::to_string(CG4_FRAME_HEIGHT) + " pixels";
    return std::nullopt;
  }
  return std::move(read.value());
}

}  // namespace sarn::cg4sim
