#include "NistComment.h"

#include <charconv>
#include <cstdio>

namespace sarn::wsq {
namespace {
constexpr int kNistFieldCount = 9;
}

std::string MakeNistComment(int width, int height, int ppi, double bitRate) {
  char rate[64];
  std::snprintf(rate, sizeof rate, "%f", bitRate);
  std::string text;
  text += std::string(kNistCommentTag) + " " + std::to_string(kNistFieldCount) + "\n";
  text += "PIX_WIDTH " + std::to_string(width) + "\n";
  text += "PIX_HEIGHT " + std::to_string(height) + "\n";
  text += "PIX_DEPTH 8\n";
  text += "PPI " + std::to_string(ppi > 0 ? ppi : -1) + "\n";
  text += "LOSSY 1\n";
  text += "COLORSPACE GRAY\n";
  text += "COMPRESSION WSQ\n";
  text += std::string("WSQ_BITRATE ") + rate;
  return text;
}

bool IsNistComment(std::string_view text) { return text.starts_with(kNistCommentTag); }

std::optional<int> NistCommentPpi(std::string_view text) {
  while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.starts_with("PPI ")) continue;
    std::string_view value = line.substr(4);
    int ppi = 0;
    const auto [next, error] = std::from_chars(value.data(), value.data() + value.size(), ppi);
    if (error != std::errc{} || next != value.data() + value.size() || value.empty()) return std::nullopt;
    return ppi;
  }
  return std::nullopt;
}

}  // namespace sarn::wsq
