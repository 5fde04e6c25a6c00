// A minutia's direction, kept in the unit it was measured in, and its value in each unit the kit reads or
// writes, with the rounding each has always had:
//   detector steps  0..31 of 11.25 degrees, 0 towards the top of the image, clockwise (8 points along +x);
//   compact units   0..179 of 2 degrees, counter-clockwise from +x (the compact record);
//   ISO byte        0..255 of 1.40625 degrees, counter-clockwise from +x (ISO/IEC 19794-2);
//   matcher degrees -179..180, counter-clockwise from +x (the matcher's lists).
// A direction met in one unit converts to the others along the route the kit's records take: detector steps to
// compact units to the ISO byte to matcher degrees.
#pragma once

#include <cmath>
#include <cstdint>

namespace sarn::core {

inline constexpr int kDetectorDirections = 32;
inline constexpr double kDegreesPerDetectorStep = 11.25;
inline constexpr int kDegreesPerCompactUnit = 2;
inline constexpr int kIsoAngleUnits = 256;

class MinutiaAngle {
 public:
  static MinutiaAngle FromDetectorSteps(int steps) { return {Unit::kDetectorSteps, steps}; }
  static MinutiaAngle FromCompactUnits(int units) { return {Unit::kCompactUnits, units}; }
  static MinutiaAngle FromIsoByte(std::uint8_t units) { return {Unit::kIsoByte, units}; }

  int DetectorSteps() const {
    if (unit_ == Unit::kDetectorSteps) return value_;
    const double clockwiseFromUp = 90.0 - CompactUnits() * kDegreesPerCompactUnit;
    return Wrap(static_cast<int>(std::lround(clockwiseFromUp / kDegreesPerDetectorStep)), kDetectorDirections);
  }

  int CompactUnits() const {
    switch (unit_) {
      case Unit::kDetectorSteps:
        return Wrap(90 - static_cast<int>(std::lround(value_ * kDegreesPerDetectorStep)), 360) /
               kDegreesPerCompactUnit;
      case Unit::kCompactUnits:
        return value_;
      case Unit::kIsoByte:
        break;
    }
    return value_ * 360 / kIsoAngleUnits / kDegreesPerCompactUnit;
  }

  std::uint8_t IsoByte() const {
    if (unit_ == Unit::kIsoByte) return static_cast<std::uint8_t>(value_);
    const double units = static_cast<double>(CompactUnits() * kDegreesPerCompactUnit * kIsoAngleUnits) / 360.0;
    return static_cast<std::uint8_t>(std::lround(units));
  }

  // 0..360 as read from the ISO byte.
  int MatcherDegrees360() const { return static_cast<int>(std::lround(IsoByte() * 360.0 / kIsoAngleUnits)); }
  // -179..180, as the matcher takes them.
  int MatcherDegrees() const {
    const int degrees = MatcherDegrees360();
    return degrees > 180 ? degrees - 360 : degrees;
  }

  bool operator==(const MinutiaAngle&) const = default;

 private:
  enum class Unit : std::uint8_t { kDetectorSteps, kCompactUnits, kIsoByte };
  MinutiaAngle(Unit unit, int value) : unit_(unit), value_(value) {}
  static int Wrap(int value, int period) {
    const int wrapped = value % period;
    return wrapped < 0 ? wrapped + period : wrapped;
  }

  Unit unit_;
  int value_;
};

}  // namespace sarn::core
