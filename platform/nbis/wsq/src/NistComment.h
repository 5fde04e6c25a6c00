// The NISTCOM comment: "KEY VALUE" lines describing the image, of which the decoder reads the resolution.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sarn::wsq {

inline constexpr std::string_view kNistCommentTag = "NIST_COM";

std::string MakeNistComment(int width, int height, int ppi, double bitRate);

bool IsNistComment(std::string_view text);

// The PPI field as a decimal int; nothing when there is none or its value is not one.
std::optional<int> NistCommentPpi(std::string_view text);

}  // namespace sarn::wsq
