// fpgen: deterministic synthetic 500-dpi fingerprints with exact ground truth.
//
// A finger (its clean binary master, its ridge model and its minutiae) comes from a 64-bit seed alone; an
// impression K of it comes from the master and K alone, so the same arguments give the same bytes whatever was
// rendered before.
//
// Frames: pixels with the origin at the top-left pixel, x to the right, y down. Truth angles follow ISO/IEC
// 19794-2: whole degrees counter-clockwise from +x with y up, pointing along the gap between the two branches of
// the Y (an ending into its own ridge, a bifurcation into the valley between its branches). An impression's
// rotation is in the same sense (counter-clockwise on screen), so a minutia's angle in an impression is its
// master angle plus the rotation, give or take the elastic distortion. Ridge orientations of the accessors are
// degrees in [0, 180) from +x towards +y (y down).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fpgen/grey_image.h"
#include "fpgen/patterns.h"
#include "fpgen/result.h"
#include "fpgen/truth.h"

namespace fpgen {

inline constexpr int kDefaultWidth = 320;
inline constexpr int kDefaultHeight = 480;
inline constexpr int kMinImageSide = 64;
inline constexpr int kMaxImageSide = 2000;
inline constexpr int kDotsPerInch = 500;

// Variations of an impression. Each one left empty is drawn from its bounded seeded range (impression 0:
// centred, full contact, mild); a given one replaces the drawn value and changes no other.
struct Variation {
  std::optional<double> dx;          // pixels, -1000..1000
  std::optional<double> dy;          // pixels, -1000..1000
  std::optional<double> rotation;    // degrees counter-clockwise, -180..180
  std::optional<double> distortion;  // elastic distortion strength, 0 (none) .. 2; 1 is the usual most
  std::optional<double> pressure;    // -1 (light: broken, thin ridges) .. 1 (heavy: merged ridges); realistic too
  std::optional<double> contact;     // size of the elliptic contact area, 0.2 .. 1 (full contact)
  std::optional<double> shading;     // background shading strength, 0 .. 1
  std::optional<double> blur;        // blur standard deviation in pixels, 0 .. 5
  std::optional<double> noise;       // noise standard deviation in grey levels, 0 .. 50
  bool clean = false;                // geometry only: binary ridges, no pressure, shading, blur or noise
  // The realistic family: what two real plain impressions of one finger differ by. Its draws replace the
  // ranges above (impression 0 is varied like any other); the values below only act in it.
  bool realistic = false;
  std::optional<double> plastic;     // plastic displacement of the outer skin at the contact edge, pixels 0 .. 30
  std::optional<double> dryness;     // 0 .. 1: broken, thin, pale ridges
  std::optional<double> wetness;     // 0 .. 1: merged ridges and smudges
  std::optional<double> creases;     // creases and scars showing, 0 .. 8
  std::optional<double> unevenness;  // uneven pressure across the contact area, 0 .. 1
  std::optional<double> texture;     // background texture of the sensor, 0 .. 1
};

struct ImpressionRequest {
  int impression = 0;
  int width = kDefaultWidth;
  int height = kDefaultHeight;
  Variation variation;
};

// The drawn and given variation values an impression was rendered with.
struct ImpressionParameters {
  double dx = 0, dy = 0, rotation = 0, distortion = 0, pressure = 0, contact = 1, shading = 0, blur = 0, noise = 0;
  double contactCentreX = 0, contactCentreY = 0;  // offset of the contact ellipse from the image centre, pixels
  bool clean = false;
  // The realistic family only.
  bool realistic = false;
  double plastic = 0, plasticDirection = 0, plasticTurn = 0;  // pixels, degrees (y down), degrees
  double dryness = 0, wetness = 0, creases = 0, unevenness = 0, texture = 0;
  double contactAspect = 1;  // height over width of the contact area against a full contact's
};

class FingerData;
class ImpressionData;

// An impression's accessors read its finger's master and model: keep the finger alive while using them.
class Impression {
 public:
  Impression(Impression&&) noexcept;
  Impression& operator=(Impression&&) noexcept;
  ~Impression();

  const GreyImage& image() const;
  const Truth& truth() const;
  const ImpressionParameters& parameters() const;

  // 1 where the finger touches, 0 elsewhere, row by row.
  const std::vector<std::uint8_t>& contactMask() const;
  bool InContact(int x, int y) const;
  // 0 at the centre of the contact area, 1 on its outline (whatever the fingertip's own outline).
  double ContactLevel(double x, double y) const;
  // Ridge orientation at a pixel, degrees [0, 180), y down; also where the finger does not touch.
  double OrientationDegrees(int x, int y) const;
  std::vector<float> OrientationMap() const;
  // Ridges met from (x0, y) to (x1, y), or from (x, y0) to (x, y1), both ends included, inside the contact area,
  // counted on the impression's geometry (what a clean rendering shows).
  int RidgesAlongRow(int y, int x0, int x1) const;
  int RidgesAlongColumn(int x, int y0, int y1) const;
  // Whether the clean geometry has a ridge at the pixel (regardless of contact).
  bool RidgeAt(int x, int y) const;

 private:
  friend class Finger;
  explicit Impression(std::unique_ptr<ImpressionData> data);
  std::unique_ptr<ImpressionData> data_;
};

// Standard fingers have ridge periods of 8.5 to 10 px; realistic ones a period of their own from 7 to 12 px and
// a less regular orientation field, so that fingers differ as much as real ones do.
enum class FingerStyle { Standard, Realistic };

class Finger {
 public:
  // The finger of a seed; `fingerClass` overrides the class the seed would draw.
  static Finger Make(std::uint64_t seed, std::optional<FingerClass> fingerClass = std::nullopt,
                     FingerStyle style = FingerStyle::Standard);

  Finger(Finger&&) noexcept;
  Finger& operator=(Finger&&) noexcept;
  ~Finger();

  std::uint64_t seed() const;
  FingerClass fingerClass() const;
  FingerStyle style() const;
  // The clean binary master: ridges 0, valleys and outside the fingertip 255.
  const GreyImage& master() const;
  // The master's truth: every minutia, core and delta inside the fingertip a ridge period clear of its edge.
  Truth MasterTruth() const;
  // Ridge orientation of the model, degrees [0, 180), y down, in master pixels.
  double MasterOrientationDegrees(double x, double y) const;

  // Refuses a request outside the documented ranges with the option's name.
  Result<Impression> Render(const ImpressionRequest& request) const;

 private:
  explicit Finger(std::unique_ptr<FingerData> data);
  std::unique_ptr<FingerData> data_;
};

// Checks a request against the documented ranges; empty when it is sound, else names the option.
std::optional<Error> CheckRequest(const ImpressionRequest& request);

}  // namespace fpgen
