#include "window/WindowLayout.h"

#include <string>

namespace sarn::core::window {

namespace {

constexpr int kWidth = 600;
constexpr int kThreeCaptureHeight = 500;
constexpr int kSingleCaptureHeight = 300;

}  // namespace

WindowLayout LayoutWindow(bool threeCapture, pw::Size screen) {
  WindowLayout layout;
  layout.threeCapture = threeCapture;
  const int height = threeCapture ? kThreeCaptureHeight : kSingleCaptureHeight;
  layout.window = {(screen.width - kWidth) / 2, (screen.height - height) / 2, kWidth, height};
  layout.animation = {400, 30, 150, 200};
  if (threeCapture) {
    layout.thumbnails = {pw::Rect{40, 250, 120, 150}, pw::Rect{230, 250, 120, 150}, pw::Rect{420, 250, 120, 150}};
    layout.exitButton = {250, 450, 100, 20};
    layout.status = {197, 220, 176, 16};
  } else {
    layout.exitButton = {250, 260, 100, 20};
    layout.status = {400, 240, 176, 16};
  }
  return layout;
}

std::optional<std::string_view> KindFolder(int scannerKind) {
  switch (scannerKind) {
    case 0: return "ZRN-Images-Cog";
    case 1: return "ZRN-Images-Ryx";
    case 3: return "ZRN-Images-dP";
    case 4: return "ZRN-Images-Stk";
    case 5: return "ZRN-Images-eTOUCH";
    default: return std::nullopt;
  }
}

KindPictures::KindPictures(const std::filesystem::path& systemFolder, int scannerKind) {
  if (const auto folder = KindFolder(scannerKind)) folder_ = systemFolder / *folder;
}

std::filesystem::path KindPictures::Background(bool threeCapture) const {
  return folder_ ? *folder_ / (threeCapture ? "bg.bmp" : "bg-s.bmp") : std::filesystem::path{};
}

std::filesystem::path KindPictures::Frame(int n) const {
  return folder_ ? *folder_ / "Swipe" / (std::to_string(n) + ".bmp") : std::filesystem::path{};
}

std::filesystem::path KindPictures::Placeholder(int n) const {
  return folder_ ? *folder_ / (std::to_string(n) + ".bmp") : std::filesystem::path{};
}

}  // namespace sarn::core::window
