// Finger positions 0..10 and their names in the sealed blocks.
#pragma once

#include <optional>
#include <string_view>

namespace sarn::core::sealing {

inline constexpr int kFirstFingerPosition = 0;
inline constexpr int kLastFingerPosition = 10;

// "UNKNOWN", "RIGHT_THUMB" .. "LEFT_LITTLE"; nullopt outside 0..10.
std::optional<std::string_view> FingerPositionName(int position);

}  // namespace sarn::core::sealing
