// What the plug-in asks of the processing library: the NFIQ of an image and its ISO/IEC 19794-2 template.
// Calls are made under the plug-in's lock, never two at once.
#pragma once

#include <cstdint>
#include <span>

namespace sarn::csd200 {

struct GreyImageView {
  std::span<const std::uint8_t> pixels;  // width x height bytes, top row first
  int width = 0;
  int height = 0;
  int bitDepth = 8;
  int resolutionPpi = 500;
};

struct TemplateRequest {
  int impressionType = 0;
  int fingerPosition = 0;
  int nfiq = 0;
  int maxMinutiae = 0;
  bool useFingerJet = false;
};

class Processing {
 public:
  virtual ~Processing() = default;
  // 0 with the value in `nfiq`, else a failure code.
  virtual int Nfiq(const GreyImageView& image, std::int32_t& nfiq) = 0;
  // 0 with the record in the first `size` bytes of `out`, else a failure code.
  virtual int Template(const GreyImageView& image, const TemplateRequest& request, std::span<std::uint8_t> out,
                       std::int32_t& size) = 0;
};

// The processing the plug-in uses: the processing library unless a test set another.
Processing& CurrentProcessing();
void SetProcessingForTesting(Processing* processing);  // nullptr restores the default

// The fingerprint processing library: its NFIQ, and its template of the plug-in's own minutiae route written
// into `out` within its capacity (a record that does not fit is refused, nothing half-written).
class LibraryProcessing final : public Processing {
 public:
  int Nfiq(const GreyImageView& image, std::int32_t& nfiq) override;
  int Template(const GreyImageView& image, const TemplateRequest& request, std::span<std::uint8_t> out,
               std::int32_t& size) override;
};

}  // namespace sarn::csd200
