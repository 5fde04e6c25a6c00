// The capture window's placeholder pictures, drawn by the kit's own code: for each scanner kind's folder a
// background for each mode, the animation frames and the pictures of empty thumbnails. The same bytes every run.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sarn::tools::window_art {

inline constexpr std::array<std::string_view, 5> kKindFolders = {
    "ZRN-Images-Cog", "ZRN-Images-Ryx", "ZRN-Images-dP", "ZRN-Images-Stk", "ZRN-Images-eTOUCH"};

// The swipe scanner's folder: its finger swipes across the sensor instead of pressing on it.
inline constexpr std::string_view kSwipeFolder = "ZRN-Images-Ryx";

inline constexpr int kFrameCount = 38;

struct ArtFile {
  std::string path;  // relative: "<folder>/bg.bmp", "<folder>/Swipe/7.bmp", ...
  std::vector<std::uint8_t> bytes;
};

// Every file of one kind folder.
std::vector<ArtFile> DrawKindFolder(std::string_view folder);

// Every file of the five folders.
std::vector<ArtFile> DrawAll();

}  // namespace sarn::tools::window_art
