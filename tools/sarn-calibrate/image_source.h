// Where the calibration's impressions come from: one seam, so the synthetic fingers and the simple test patterns
// feed the same suites.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fpgen/grey_image.h"

namespace sarn::calibrate {

// How one impression of a finger is taken.
struct ImpressionSpec {
  int finger = 0;
  int impression = 0;
  double rotationDeg = 0;  // clockwise on screen
  double shiftX = 0;       // pixels
  double shiftY = 0;
  double noise = 0;        // grey-level standard deviation
  double blur = 0;         // pixels
  double contact = 1.0;    // share of the finger touching the glass, 0..1
  bool moved = false;      // the motion above is given; otherwise the source's own clean placement
  bool degraded = false;   // noise, blur and contact above are given; otherwise the source's own
  // A realistic impression of a realistic finger, everything drawn by the source, at this size.
  bool realistic = false;
  int width = 0;
  int height = 0;
};

inline constexpr int kImageWidth = 320;
inline constexpr int kImageHeight = 480;

// Degradation series of a source; each starts with the clean impression.
struct SeriesLevels {
  std::vector<double> noise;
  std::vector<double> blur;
  std::vector<double> contact;
};

// Impressions of a source may be rendered from several threads at once.
class ImageSource {
 public:
  virtual ~ImageSource() = default;
  virtual std::string Name() const = 0;
  virtual SeriesLevels Series() const = 0;
  // A kImageWidth x kImageHeight grey impression. Impression 0 with no variation given is the clean one.
  virtual fpgen::GreyImage Render(const ImpressionSpec& spec, uint64_t seed) const = 0;
  // Whether the source renders realistic impressions (spec.realistic); their finger class when it does.
  virtual bool OffersRealistic() const { return false; }
  virtual int RealisticClass(int /*finger*/) const { return 0; }
};

// Straight ridges with planted minutiae, a different set per finger.
std::unique_ptr<ImageSource> MakePatternSource();
// Synthetic fingers of the generator: grown ridge patterns with distortion, pressure, shading, blur and noise.
std::unique_ptr<ImageSource> MakeFingerSource();

}  // namespace sarn::calibrate
