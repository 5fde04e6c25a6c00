// What the plug-in asks of the processing library: the NFIQ of an image and its ISO/IEC 19794-2 template.
// Calls are made under the plug-in's lock, never two at once.
#pragma once

#include <cstdint>
#include <span>

#include "core/GreyView.h"
#include "core/TemplateRequest.h"

namespace sarn::csd200 {

using core::GreyView;
using core::TemplateRequest;

class Processing {
 public:
  virtual ~Processing() = default;
  // 0 with the value in `nfiq`, else a failure code.
  virtual int Nfiq(const GreyView& image, std::int32_t& nfiq) = 0;
  // 0 with the record in the first `size` bytes of `out`, else a failure code.
  virtual int Template(const GreyView& image, const TemplateRequest& request, std::span<std::uint8_t> out,
                       std::int32_t& size) = 0;
};

// The processing the plug-in uses: the processing library unless a test set another.
Processing& CurrentProcessing();
void SetProcessingForTesting(Processing* processing);  // nullptr restores the default

// The fingerprint processing library's template route: its NFIQ, and its template written into `out` within
// its capacity (a record that does not fit is refused, nothing half-written). Images outside the library's size
// window are refused as its C calls refuse them.
class LibraryProcessing final : public Processing {
 public:
  int Nfiq(const GreyView& image, std::int32_t& nfiq) override;
  int Template(const GreyView& image, const TemplateRequest& request, std::span<std::uint8_t> out,
               std::int32_t& size) override;
};

}  // namespace sarn::csd200
