#include "WindowArt.h"

#include <algorithm>
#include <cmath>

#include "platform/window.h"

namespace sarn::tools::window_art {
namespace {

namespace window = sarn::platform::window;

constexpr window::Size kThreeCaptureBackground{600, 500};
constexpr window::Size kSingleCaptureBackground{600, 300};
constexpr window::Size kFrame{150, 200};
constexpr window::Size kPlaceholder{120, 150};

// ---- backgrounds (24-bit) ----

// A light vertical wash with a pale band behind the instruction and soft panels where the images go.
window::Picture Background(window::Size size, bool threeCapture) {
  window::Canvas canvas(size.width, size.height);
  window::Painter paint(canvas);
  for (int y = 0; y < size.height; ++y) {
    const auto shade = static_cast<std::uint8_t>(250 - 18 * y / size.height);
    paint.Fill({0, y, size.width, 1}, {static_cast<std::uint8_t>(shade - 6), static_cast<std::uint8_t>(shade - 2),
                                       shade});
  }
  paint.Fill({0, 0, size.width, 6}, {160, 190, 215});
  paint.Fill({16, 90, 370, 100}, {252, 253, 254});
  paint.Frame({16, 90, 370, 100}, {205, 218, 230});
  paint.Frame({396, 26, 158, 208}, {205, 218, 230});
  if (threeCapture) {
    for (const int x : {36, 226, 416}) paint.Frame({x, 246, 128, 158}, {205, 218, 230});
  }
  paint.Fill({0, size.height - 4, size.width, 4}, {160, 190, 215});
  window::Picture picture{size.width, size.height, {}};
  const auto bytes = canvas.Bytes();
  picture.rgb.assign(bytes.begin(), bytes.end());
  return picture;
}

// ---- 8-bit pictures ----

class GreyImage {
 public:
  GreyImage(window::Size size, std::uint8_t background)
      : size_(size), pixels_(static_cast<std::size_t>(size.width) * size.height, background) {}

  void Set(int x, int y, std::uint8_t value) {
    if (x >= 0 && y >= 0 && x < size_.width && y < size_.height) pixels_[static_cast<std::size_t>(y) * size_.width + x] = value;
  }
  void Fill(const window::Rect& r, std::uint8_t value) {
    for (int y = r.y; y < r.y + r.height; ++y) {
      for (int x = r.x; x < r.x + r.width; ++x) Set(x, y, value);
    }
  }
  std::vector<std::uint8_t> Bmp() const {
    return window::EncodeBmp8({pixels_.data(), size_.width, size_.height, size_.width}, window::GreyPalette());
  }
  window::Size Dimensions() const { return size_; }

 private:
  window::Size size_;
  std::vector<std::uint8_t> pixels_;
};

constexpr std::uint8_t kPaper = 238;
constexpr std::uint8_t kSensor = 70;
constexpr std::uint8_t kSensorGlass = 120;

// A fingertip: an ellipse of skin with ridges as rings around a core, cut flat where it presses on `flatBelow`.
void DrawFingertip(GreyImage& image, double centreX, double centreY, double halfWidth, double halfHeight,
                   int flatBelow) {
  const window::Size size = image.Dimensions();
  for (int y = 0; y < size.height; ++y) {
    if (y >= flatBelow) break;
    for (int x = 0; x < size.width; ++x) {
      const double dx = (x - centreX) / halfWidth;
      const double dy = (y - centreY) / halfHeight;
      const double r = dx * dx + dy * dy;
      if (r > 1.0) continue;
      // Ridges: rings around a core a little below the centre, darker towards the edge.
      const double ringX = (x - centreX) / 1.0;
      const double ringY = (y - (centreY + halfHeight * 0.25)) * 0.8;
      const double ring = std::sqrt(ringX * ringX + ringY * ringY);
      const bool ridge = std::fmod(ring, 7.0) < 3.0;
      const int shade = ridge ? 150 : 205;
      image.Set(x, y, static_cast<std::uint8_t>(std::clamp(shade - static_cast<int>(r * 30), 0, 255)));
    }
  }
}

// Frame n of a finger that comes down, presses on the sensor bar, and lifts again.
GreyImage PressFrame(int n) {
  GreyImage image(kFrame, kPaper);
  const window::Rect bar{15, 150, 120, 22};
  image.Fill(bar, kSensor);
  image.Fill(bar.Inset(4), kSensorGlass);
  // Height of the fingertip's lowest point over the frames: down in 1..16, pressing in 17..26, up in 27..38.
  double lift;
  if (n <= 16) {
    lift = 110.0 * (16 - n) / 15.0;
  } else if (n <= 26) {
    lift = -6.0 * std::sin((n - 16) * 3.14159265358979 / 10.0);  // pressed a little into the glass
  } else {
    lift = 110.0 * (n - 26) / 12.0;
  }
  const double halfHeight = 70;
  const double bottom = bar.y + 4 - lift;
  DrawFingertip(image, 75, bottom - halfHeight, 42, halfHeight, static_cast<int>(std::min(bottom, bar.y + 4.0)));
  return image;
}

// Frame n of a finger that swipes downwards across a narrow sensor slot.
GreyImage SwipeFrame(int n) {
  GreyImage image(kFrame, kPaper);
  const double halfHeight = 60;
  const double centreY = -halfHeight + (kFrame.height + 2 * halfHeight) * (n - 1) / (kFrameCount - 1);
  DrawFingertip(image, 75, centreY, 40, halfHeight, kFrame.height);
  const window::Rect slot{10, 96, 130, 10};
  // The slot stays in front of the finger.
  image.Fill(slot, kSensor);
  image.Fill(slot.Inset(3), kSensorGlass);
  // An arrow at the side shows the direction.
  for (int i = 0; i < 8; ++i) image.Fill({140 - i, 150 + i, 1 + 2 * i, 1}, kSensor);
  image.Fill({139, 120, 2, 30}, kSensor);
  return image;
}

// The thumbnail's number, drawn large from the built-in font, in a rounded frame.
GreyImage Placeholder(int number) {
  GreyImage image(kPlaceholder, 244);
  image.Fill({4, 4, kPlaceholder.width - 8, 1}, 190);
  image.Fill({4, kPlaceholder.height - 5, kPlaceholder.width - 8, 1}, 190);
  image.Fill({4, 4, 1, kPlaceholder.height - 8}, 190);
  image.Fill({kPlaceholder.width - 5, 4, 1, kPlaceholder.height - 8}, 190);
  const window::GlyphRows& glyph = window::Glyph(static_cast<char>('0' + number));
  constexpr int kScale = 9;
  const int left = (kPlaceholder.width - window::kCellWidth * kScale) / 2 + kScale / 2;
  const int top = (kPlaceholder.height - window::kCellHeight * kScale) / 2 + kScale;
  for (int row = 0; row < window::kCellHeight; ++row) {
    for (int column = 0; column < window::kCellWidth; ++column) {
      if (glyph[row] & (1u << (window::kCellWidth - 1 - column))) {
        image.Fill({left + column * kScale, top + row * kScale, kScale, kScale}, 150);
      }
    }
  }
  return image;
}

}  // namespace

std::vector<ArtFile> DrawKindFolder(std::string_view folder) {
  const std::string base(folder);
  std::vector<ArtFile> files;
  files.push_back({base + "/bg.bmp", window::EncodeBmp24(Background(kThreeCaptureBackground, true))});
  files.push_back({base + "/bg-s.bmp", window::EncodeBmp24(Background(kSingleCaptureBackground, false))});
  const bool swipe = folder == kSwipeFolder;
  for (int n = 1; n <= kFrameCount; ++n) {
    files.push_back({base + "/Swipe/" + std::to_string(n) + ".bmp", (swipe ? SwipeFrame(n) : PressFrame(n)).Bmp()});
  }
  for (int n = 1; n <= 3; ++n) files.push_back({base + "/" + std::to_string(n) + ".bmp", Placeholder(n).Bmp()});
  return files;
}

std::vector<ArtFile> DrawAll() {
  std::vector<ArtFile> all;
  for (const auto folder : kKindFolders) {
    auto files = DrawKindFolder(folder);
    std::move(files.begin(), files.end(), std::back_inserter(all));
  }
  return all;
}

}  // namespace sarn::tools::window_art
