#include "finger_source.h"

#include <algorithm>

#include "cg4/CG4EssentialsApi.h"
#include "fpgen/patterns.h"
#include "fpgen/random.h"
#include "grey_files.h"

namespace sarn::cg4sim {
namespace {

constexpr double kRidgePeriodPixels = 9.0;
constexpr double kCoreJitterPixels = 30.0;
constexpr double kImpressionShiftPixels = 12.0;
constexpr double kImpressionRotationDegrees = 8.0;
constexpr double kNoiseSigma = 6.0;

}  // namespace

fpgen::GreyImage SyntheticFinger(std::uint64_t seed, int impression) {
  fpgen::Random finger(fpgen::DeriveSeed(seed, 0));
  const double coreX = static_cast<double>(CG4_FRAME_WIDTH) / 2.0 + finger.Uniform(-kCoreJitterPixels, kCoreJitterPixels);
  const double coreY = static_cast<double>(CG4_FRAME_HEIGHT) / 2.0 + finger.Uniform(-kCoreJitterPixels, kCoreJitterPixels);
  const double opening = 90.0 + finger.Uniform(-20.0, 20.0);
  auto image = fpgen::patterns::Core(CG4_FRAME_WIDTH, CG4_FRAME_HEIGHT, coreX, coreY, kRidgePeriodPixels, opening);

  fpgen::Random placement(fpgen::DeriveSeed(seed, 1 + static_cast<std::uint64_t>(impression)));
  if (impression > 0) {
    image = fpgen::patterns::Rotate(image, placement.Uniform(-kImpressionRotationDegrees, kImpressionRotationDegrees));
    image = fpgen::patterns::Translate(image, placement.Uniform(-kImpressionShiftPixels, kImpressionShiftPixels),
                                       placement.Uniform(-kImpressionShiftPixels, kImpressionShiftPixels));
  }
  return fpgen::patterns::AddNoise(image, kNoiseSigma, placement.Next());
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
  fpgen::GreyImage image;
  if (!ReadGreyImageFile(request.file, image, error)) return std::nullopt;
  if (image.width != CG4_FRAME_WIDTH || image.height != CG4_FRAME_HEIGHT) {
    error = "not " + std::to_string(CG4_FRAME_WIDTH) + " x " + std::to_string(CG4_FRAME_HEIGHT) + " pixels";
    return std::nullopt;
  }
  return image;
}

}  // namespace sarn::cg4sim
