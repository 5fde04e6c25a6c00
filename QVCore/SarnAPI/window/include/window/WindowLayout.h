// Where the capture window and its children go, and where their pictures come from.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/window.h"

namespace sarn::core::window {

namespace pw = sarn::platform::window;

struct WindowLayout {
  pw::Rect window;  // on the screen
  pw::Rect animation;
  std::array<pw::Rect, 3> thumbnails;  // empty in single-capture mode
  pw::Rect exitButton;
  pw::Rect status;
  bool threeCapture = false;
};

// 600 x 500 in three-capture mode, else 600 x 300, centred on `screen`.
WindowLayout LayoutWindow(bool threeCapture, pw::Size screen);

// The picture folder of a scanner kind; nullopt for a kind without one.
std::optional<std::string_view> KindFolder(int scannerKind);

// The pictures of one kind; every path is empty for a kind without a folder (nothing loads then).
class KindPictures {
 public:
  KindPictures(const std::filesystem::path& systemFolder, int scannerKind);
  std::filesystem::path Background(bool threeCapture) const;
  std::filesystem::path Frame(int n) const;
  std::filesystem::path Placeholder(int n) const;

 private:
  std::optional<std::filesystem::path> folder_;
};

}  // namespace sarn::core::window
