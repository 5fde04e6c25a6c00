// One capture through the core's pipe client, and what the processing library makes of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sarn::demo {

struct Capture {
  int status = -1;  // the service's status; 0 brings an image and a template
  int width = 0;
  int height = 0;
  float horizontalPpi = 0;
  float verticalPpi = 0;
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint8_t> isoTemplate;
};

// Sends "SCNCAPIMG" and copies the reply; `exchange` is the client's result.
Capture TakeCapture(int& exchange);

// The NFIQ of the image, or nullopt when the library refused it.
std::optional<int> ImageNfiq(const Capture& capture);
// The minutiae count of the template's first view, or nullopt.
std::optional<int> MinutiaeCount(const Capture& capture);
// The ISO/IEC 19794-4 record of the image with WSQ data, or nullopt with the library's code in `code`.
std::optional<std::vector<std::uint8_t>> WsqImageRecord(const Capture& capture, int fingerPosition, int& code);
// The bozorth score of the two templates (negative: the library's failure code).
int CompareTemplates(const Capture& first, const Capture& second);

}  // namespace sarn::demo
