#include "Running.h"

namespace sarn::core::window {
namespace {

constexpr pw::Rgb kText{48, 96, 138};
constexpr pw::Rgb kStatusText{234, 240, 244};
constexpr pw::Rgb kStatusFill{1, 0, 0};
constexpr pw::Rgb kRampFirst{0, 230, 0};
constexpr std::int64_t kMaxSlotPixels = 200000;

const pw::Palette& Ramp() {
  static const pw::Palette ramp = pw::RampPalette(kRampFirst, pw::kWhite);
  return ramp;
}

// A slot image with no pixels, a size of 0 or less, or more than 200,000 pixels counts as empty.
bool HasPixels(const std::optional<SlotImage>& image) {
  if (!image || image->width <= 0 || image->height <= 0) return false;
  const std::int64_t count = std::int64_t{image->width} * image->height;
  return count <= kMaxSlotPixels && image->pixels.size() >= static_cast<std::size_t>(count);
}

pw::GreyView View(const SlotImage& image) { return {image.pixels.data(), image.width, image.height, image.width}; }

const char* InstructionFor(int scannerKind) {
  return scannerKind == 1 ? "Swipe Your Finger Downwards at Constant Speed"
                          : "Place your finger firmly on the sensor until it captures";
}

}  // namespace

const pw::Picture* CaptureWindow::Running::Load(const std::filesystem::path& path) {
  // A kind without a folder has no pictures at all.
  return path.empty() ? nullptr : cache_.Get(path);
}

void CaptureWindow::Running::PaintAll() {
  PaintBackground();
  PaintAnimation();
  for (int n = 1; layout_.threeCapture && n <= 3; ++n) PaintThumbnail(n);
  PaintStatus();
  PaintExitButton();
}

void CaptureWindow::Running::PaintBackground() {
  pw::Painter paint(surface_->Pixels());
  paint.Fill({0, 0, layout_.window.width, layout_.window.height}, pw::kWhite);
  const pw::Picture* background = Load(pictures_.Background(layout_.threeCapture));
  if (!background) return;  // no text over a missing background
  paint.Draw(*background, {0, 0});
  paint.Text({25, 100}, "Instruction:", kText);
  paint.Text({40, 135}, InstructionFor(look_.scannerKind), kText);
  if (!look_.title.empty()) paint.Text({(400 - pw::CodePointCount(look_.title)) / 2, 30}, look_.title, kText);
}

void CaptureWindow::Running::PaintAnimation() {
  pw::Painter paint(surface_->Pixels(), layout_.animation);
  const pw::Rect area{0, 0, layout_.animation.width, layout_.animation.height};
  paint.Fill(area, pw::kWhite);
  const auto image = session_.CopySlot(0);
  if (!image) return;
  if (HasPixels(image)) {
    paint.Frame(area, pw::kBlack);
    paint.Stretch(View(*image), Ramp(), area.Inset(2));
  } else if (const pw::Picture* frame = Load(pictures_.Frame(frame_))) {
    paint.Draw(*frame, {0, 0});
  }
}

void CaptureWindow::Running::PaintThumbnail(int n) {
  const pw::Rect& where = layout_.thumbnails[n - 1];
  pw::Painter paint(surface_->Pixels(), where);
  const pw::Rect area{0, 0, where.width, where.height};
  paint.Fill(area, pw::kWhite);
  paint.Frame(area, pw::kBlack);
  const auto image = session_.CopySlot(n);
  if (HasPixels(image)) {
    paint.Stretch(View(*image), Ramp(), area.Inset(2));
  } else if (const pw::Picture* placeholder = Load(pictures_.Placeholder(n))) {
    paint.Draw(*placeholder, {0, 0});
  }
}

void CaptureWindow::Running::PaintStatus() {
  pw::Painter paint(surface_->Pixels(), layout_.status);
  paint.Fill({0, 0, layout_.status.width, layout_.status.height}, pw::kWhite);
  const int answered = session_.CaptureAnswered();
  if (answered == 1) {
    paint.Fill({0, 0, 193, 147}, kStatusFill);
    paint.Text({0, 0}, "Processing the fingerprint...", kStatusText);
  } else if (answered == 0) {
    paint.Fill({0, 0, 200, 155}, kStatusFill);
    paint.Text({0, 0}, "Waiting for the fingerprint...", kStatusText);
  }
}

void CaptureWindow::Running::PaintExitButton() {
  pw::Painter paint(surface_->Pixels(), layout_.exitButton);
  const pw::Rect area{0, 0, layout_.exitButton.width, layout_.exitButton.height};
  paint.Fill(area, pw::kWhite);
  paint.RoundRect(area, 5, pw::kBlack, pw::kWhite);
  paint.Text({40, 1}, "Exit", kText);
}

}  // namespace sarn::core::window
