// A processing stand-in for the plug-in's tests: NFIQ 3 and a fixed valid ISO/IEC 19794-2 record of the image's
// size, at once and whatever the pixels, so that capture tests need neither a real finger nor the extraction's
// time.
#pragma once

#include "ProcessingSeam.h"

namespace sarn::csd200::testing_support {

class StandInProcessing final : public Processing {
 public:
  static constexpr std::int32_t kNfiq = 3;
  int Nfiq(const GreyView& image, std::int32_t& nfiq) override;
  int Template(const GreyView& image, const TemplateRequest& request, std::span<std::uint8_t> out,
               std::int32_t& size) override;
};

}  // namespace sarn::csd200::testing_support
