#include "sealing/FingerPosition.h"

#include <array>

namespace sarn::core::sealing {
namespace {

constexpr std::array<std::string_view, 11> kNames = {
    "UNKNOWN",     "RIGHT_THUMB", "RIGHT_INDEX", "RIGHT_MIDDLE", "RIGHT_RING", "RIGHT_LITTLE",
    "LEFT_THUMB",  "LEFT_INDEX",  "LEFT_MIDDLE", "LEFT_RING",    "LEFT_LITTLE"};

}  // namespace

std::optional<std::string_view> FingerPositionName(int position) {
  if (position < kFirstFingerPosition || position > kLastFingerPosition) return std::nullopt;
  return kNames[static_cast<std::size_t>(position)];
}

}  // namespace sarn::core::sealing
