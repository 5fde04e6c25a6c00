// What a caller asks of a template besides the image.
#pragma once

namespace sarn::core {

struct TemplateRequest {
  int fingerPosition = 0;  // ISO finger position code, 0 unknown
  int impressionType = 0;  // ISO impression type code
  int nfiq = 0;            // 1..5 when the caller knows it, else 0 and it is computed
  int maxMinutiae = 0;     // at most this many minutiae in the record, 0 no limit
};

}  // namespace sarn::core
