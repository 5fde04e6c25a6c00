#include "StandInProcessing.h"

#include <algorithm>
#include <limits>

#include "IsoMinutiaeRecord.h"

namespace sarn::csd200::testing_support {
namespace {

constexpr int kStandInGridColumns = 4;
constexpr int kStandInGridRows = 3;
constexpr std::uint8_t kStandInQuality = 60;

// Minutiae on a grid inside the image, alternately endings and bifurcations.
std::vector<IsoMinutia> StandInMinutiae(int width, int height) {
  std::vector<IsoMinutia> minutiae;
  for (int row = 0; row < kStandInGridRows; ++row) {
    for (int column = 0; column < kStandInGridColumns; ++column) {
      IsoMinutia minutia;
      minutia.kind = (row + column) % 2 == 0 ? MinutiaKind::Ending : MinutiaKind::Bifurcation;
      minutia.x = static_cast<std::uint16_t>(width * (column + 1) / (kStandInGridColumns + 1));
      minutia.y = static_cast<std::uint16_t>(height * (row + 1) / (kStandInGridRows + 1));
      minutia.angle = static_cast<std::uint8_t>(32 * (row * kStandInGridColumns + column));
      minutia.quality = kStandInQuality;
      minutiae.push_back(minutia);
    }
  }
  return minutiae;
}

}  // namespace

int StandInProcessing::Nfiq(const GreyView&, std::int32_t& nfiq) {
  nfiq = kNfiq;
  return 0;
}

int StandInProcessing::Template(const GreyView& image, const TemplateRequest& request,
                                std::span<std::uint8_t> out, std::int32_t& size) {
  constexpr int kLimit = std::numeric_limits<std::uint16_t>::max();
  if (image.width <= 0 || image.height <= 0 || image.width > kLimit || image.height > kLimit) return -1;
  IsoFingerView view;
  view.imageWidth = static_cast<std::uint16_t>(image.width);
  view.imageHeight = static_cast<std::uint16_t>(image.height);
  view.fingerPosition = static_cast<std::uint8_t>(std::clamp(request.fingerPosition, 0, 10));
  view.impressionType = static_cast<std::uint8_t>(std::clamp(request.impressionType, 0, 15));
  view.fingerQuality = kStandInQuality;
  view.minutiae = StandInMinutiae(image.width, image.height);
  if (request.maxMinutiae > 0 && view.minutiae.size() > static_cast<std::size_t>(request.maxMinutiae)) {
    view.minutiae.resize(static_cast<std::size_t>(request.maxMinutiae));
  }
  const auto written = WriteIsoRecord(view, out);
  if (!written) return -1;
  size = static_cast<std::int32_t>(*written);
  return 0;
}

}  // namespace sarn::csd200::testing_support
