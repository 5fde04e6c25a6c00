// Small ridge test patterns with known geometry, for the tests of every ridge-image component.
//
// Conventions:
// - Image frame: origin at the top-left pixel centre, x to the right, y down, in pixels.
// - A ridge orientation is in degrees in [0, 180), measured in the image frame from +x towards +y (down):
//   0 horizontal, 45 upper left to lower right, 90 vertical, 135 upper right to lower left.
// - Rotation angles are in the same frame: a positive angle turns +x towards +y (clockwise on screen), so a
//   ridge of orientation a rotated by r has orientation a + r.
// - Minutia angles follow ISO/IEC 19794-2: degrees in [0, 360) counter-clockwise from +x with y up, pointing along
//   the gap between the two branches of the Y: an ending into its own ridge, a bifurcation into the valley
//   between its branches.
// - Ridges are dark: a pattern's phase field is 0 (mod 2 pi) along ridge centres and pi along valley centres, and
//   is rendered as mean - amplitude * cos(phase).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "fpgen/grey_image.h"

namespace fpgen::patterns {

using Image = fpgen::GreyImage;

struct Vector2 {
  double x = 0.0;
  double y = 0.0;
};

struct RidgeStyle {
  double mean = 128.0;
  double amplitude = 100.0;
};

// A phase field: one ridge per 2 pi of phase; ridges run along lines of constant phase.
class PhaseField {
 public:
  virtual ~PhaseField() = default;
  virtual double Phase(double x, double y) const = 0;
  // Gradient of the phase in radians per pixel.
  virtual Vector2 Gradient(double x, double y) const = 0;

  // Ridge orientation in degrees [0, 180), image frame (see above).
  double OrientationDegrees(double x, double y) const;
  // Local ridge period in pixels (2 pi over the gradient's length); 0 where the gradient vanishes.
  double PeriodPixels(double x, double y) const;
};

// Parallel straight ridges of the given orientation and period; `phase` shifts them (0: a ridge through (0, 0)).
class StripesField : public PhaseField {
 public:
  StripesField(double orientationDegrees, double periodPixels, double phase = 0.0);
  double Phase(double x, double y) const override;
  Vector2 Gradient(double x, double y) const override;

 private:
  Vector2 normal_;  // radians per pixel
  double phase_;
};

// Concentric circular ridges around (centreX, centreY), a dark dot in the middle for phase 0.
class RingsField : public PhaseField {
 public:
  RingsField(double centreX, double centreY, double periodPixels, double phase = 0.0);
  double Phase(double x, double y) const override;
  Vector2 Gradient(double x, double y) const override;

 private:
  double cx_, cy_, scale_, phase_;
};

// A loop-type core at (coreX, coreY): ridges come in from the side `openingDegrees` points to (image frame,
// direction over 360), turn around the core on half circles and go back. The period is the same everywhere.
// With the default phase pi a valley runs into the core and the innermost ridge recurves around it.
class CoreField : public PhaseField {
 public:
  CoreField(double coreX, double coreY, double periodPixels, double openingDegrees = 0.0, double phase = 3.141592653589793);
  double Phase(double x, double y) const override;
  Vector2 Gradient(double x, double y) const override;

 private:
  double cx_, cy_, scale_, phase_;
  Vector2 axis_;
};

// A delta at (deltaX, deltaY): three arms at 120 degrees apart (the first along `armDegrees`, image frame), the
// ridges of each sector bending around the delta. Distances to the arms are blended softly, so the field is smooth.
class DeltaField : public PhaseField {
 public:
  DeltaField(double deltaX, double deltaY, double periodPixels, double armDegrees = 90.0, double phase = 3.141592653589793);
  double Phase(double x, double y) const override;
  Vector2 Gradient(double x, double y) const override;

 private:
  double cx_, cy_, scale_, phase_, softness_;
  Vector2 arms_[3];
};

enum class MinutiaType { Ending, Bifurcation };

// Where a minutia should go. The point may move by up to half a ridge period across the ridges so that the
// requested type appears; `polarity` (+1 or -1) chooses on which side of the ridge flow the extra ridge lies,
// which flips the minutia's direction.
struct MinutiaRequest {
  double x = 0.0;
  double y = 0.0;
  MinutiaType type = MinutiaType::Ending;
  int polarity = 1;
};

struct PlantedMinutia {
  double x = 0.0;  // image frame, pixels
  double y = 0.0;
  MinutiaType type = MinutiaType::Ending;
  double angleDegrees = 0.0;  // ISO/IEC 19794-2 convention, [0, 360)
};

// Straight stripes with a spiral phase term atan2 around each planted point: each adds or ends one ridge there.
// Keep planted points a few periods apart from each other and from the border.
class MinutiaeField : public PhaseField {
 public:
  MinutiaeField(double orientationDegrees, double periodPixels, const std::vector<MinutiaRequest>& requests,
                double phase = 0.0);
  double Phase(double x, double y) const override;
  Vector2 Gradient(double x, double y) const override;
  const std::vector<PlantedMinutia>& minutiae() const { return planted_; }

 private:
  struct Spiral {
    double x, y;
    int polarity;
  };
  double PhaseWithout(std::size_t skipped, double x, double y) const;
  Vector2 GradientWithout(std::size_t skipped, double x, double y) const;
  void Place(const std::vector<MinutiaRequest>& requests);

  StripesField base_;
  std::vector<Spiral> spirals_;
  std::vector<PlantedMinutia> planted_;
};

// Renders a phase field as cosine ridges sampled at the pixel centres.
Image Render(const PhaseField& field, int width, int height, RidgeStyle style = {});
// The field's ridge orientation at every pixel centre, degrees [0, 180), row by row.
std::vector<double> OrientationMap(const PhaseField& field, int width, int height);

// Shorthands for the common patterns.
Image Stripes(int width, int height, double orientationDegrees, double periodPixels, double phase = 0.0,
              RidgeStyle style = {});
Image Rings(int width, int height, double centreX, double centreY, double periodPixels, RidgeStyle style = {});
Image Core(int width, int height, double coreX, double coreY, double periodPixels, double openingDegrees = 0.0,
           RidgeStyle style = {});
Image Delta(int width, int height, double deltaX, double deltaY, double periodPixels, double armDegrees = 90.0,
            RidgeStyle style = {});

struct PlantedPattern {
  Image image;
  std::vector<PlantedMinutia> minutiae;
};
PlantedPattern Minutiae(int width, int height, double orientationDegrees, double periodPixels,
                        const std::vector<MinutiaRequest>& requests, RidgeStyle style = {});

// Operations. Each returns a new image; none changes its input.
// Adds zero-mean Gaussian noise of the given standard deviation (grey levels) from the seeded generator.
Image AddNoise(const Image& image, double sigma, std::uint64_t seed);
// Gaussian blur of the given standard deviation in pixels (borders repeat the edge pixel); sigma <= 0 copies.
Image Blur(const Image& image, double sigma);
// Rotates the content by `degrees` (image frame, see above) about (centreX, centreY), bilinear; uncovered
// pixels get `fill`. A point p of the input lands at centre + R(degrees) (p - centre).
Image Rotate(const Image& image, double degrees, double centreX, double centreY, std::uint8_t fill = 255);
// Rotates about the image centre ((width - 1) / 2, (height - 1) / 2).
Image Rotate(const Image& image, double degrees, std::uint8_t fill = 255);
// Moves the content by (dx, dy) pixels, bilinear for fractions; uncovered pixels get `fill`.
Image Translate(const Image& image, double dx, double dy, std::uint8_t fill = 255);
// The width x height window whose top-left pixel is (x, y); parts outside the input get `fill`.
Image Crop(const Image& image, int x, int y, int width, int height, std::uint8_t fill = 255);

// Where a point of the input lands after Rotate about (centreX, centreY).
Vector2 RotatePoint(Vector2 point, double degrees, double centreX, double centreY);

}  // namespace fpgen::patterns
