// Capture window drawing: one stretch of a capture through the green-to-white ramp, one animation frame decoded, and
// a full repaint of the three-capture window (background, texts, the capture in the animation control and in three
// thumbnails, status line, Exit button). A repaint should take a small fraction of the 83 ms frame period.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "WindowArt.h"
#include "platform/window.h"

namespace {

namespace window = sarn::platform::window;
namespace art = sarn::tools::window_art;

constexpr window::Rgb kText{48, 96, 138};
constexpr window::Rgb kGreen{0, 230, 0};

// A 320 x 480 capture-like image: ridges around a core.
std::vector<std::uint8_t> CaptureImage() {
  std::vector<std::uint8_t> pixels(320 * 480);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 320; ++x) {
      const double r = std::hypot(x - 160.0, (y - 260.0) * 0.8);
      pixels[y * 320 + x] = static_cast<std::uint8_t>(128 + 100 * std::sin(r / 1.6));
    }
  }
  return pixels;
}

const art::ArtFile& FindArt(const std::vector<art::ArtFile>& files, const std::string& path) {
  for (const auto& file : files) {
    if (file.path == path) return file;
  }
  return files.front();
}

void WindowStretchCapture(benchmark::State& state) {
  const auto pixels = CaptureImage();
  const auto ramp = window::RampPalette(kGreen, window::kWhite);
  window::Canvas canvas(150, 200);
  window::Painter paint(canvas);
  for (auto _ : state) {
    paint.Stretch({pixels.data(), 320, 480, 320}, ramp, {2, 2, 146, 196});
    benchmark::DoNotOptimize(canvas.Bytes().data());
  }
}
BENCHMARK(WindowStretchCapture);

void WindowDecodeFrame(benchmark::State& state) {
  const auto files = art::DrawKindFolder("ZRN-Images-Cog");
  const auto& frame = FindArt(files, "ZRN-Images-Cog/Swipe/1.bmp").bytes;
  for (auto _ : state) {
    auto picture = window::DecodeBmp(frame);
    benchmark::DoNotOptimize(picture);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * frame.size()));
}
BENCHMARK(WindowDecodeFrame);

// The three-capture window painted child by child, each clipped to its own rectangle, pictures decoded once.
void WindowFullRepaintThreeCapture(benchmark::State& state) {
  const auto files = art::DrawKindFolder("ZRN-Images-Cog");
  const auto background = window::DecodeBmp(FindArt(files, "ZRN-Images-Cog/bg.bmp").bytes);
  const auto pixels = CaptureImage();
  const window::GreyView capture{pixels.data(), 320, 480, 320};
  const auto ramp = window::RampPalette(kGreen, window::kWhite);
  window::Canvas canvas(600, 500);
  const window::Rect animation{400, 30, 150, 200};
  const window::Rect thumbnails[] = {{40, 250, 120, 150}, {230, 250, 120, 150}, {420, 250, 120, 150}};
  const window::Rect exitButton{250, 450, 100, 20};
  const window::Rect status{197, 220, 176, 16};
  for (auto _ : state) {
    window::Painter top(canvas);
    top.Draw(*background, {0, 0});
    top.Text({25, 100}, "Instruction:", kText);
    top.Text({40, 135}, "Place your finger firmly on the sensor until it captures", kText);
    top.Text({197, 30}, "Title", kText);
    window::Painter anim(canvas, animation);
    anim.Frame({0, 0, 150, 200}, window::kBlack);
    anim.Stretch(capture, ramp, window::Rect{0, 0, 150, 200}.Inset(2));
    for (const auto& area : thumbnails) {
      window::Painter thumb(canvas, area);
      thumb.Frame({0, 0, 120, 150}, window::kBlack);
      thumb.Stretch(capture, ramp, window::Rect{0, 0, 120, 150}.Inset(2));
    }
    window::Painter line(canvas, status);
    line.Fill({0, 0, 193, 147}, {1, 0, 0});
    line.Text({0, 0}, "Processing the fingerprint...", {234, 240, 244});
    window::Painter button(canvas, exitButton);
    button.RoundRect({0, 0, 100, 20}, 5, window::kBlack, window::kWhite);
    button.Text({40, 1}, "Exit", kText);
    benchmark::DoNotOptimize(canvas.TakeDamage());
  }
}
BENCHMARK(WindowFullRepaintThreeCapture);

}  // namespace
