// Minutiae as the matcher reads them, and their pair tables.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace sarn::nbis::bozorth {

// How a list's y axis and angles are read: YDown takes y pointing down with angles counter-clockwise as seen
// (m1_xyt 1); YUp takes y pointing up with angles counter-clockwise (m1_xyt 0).
enum class Reading { YUp, YDown };

// One minutia in the matcher's frame: y up, theta 0..359 counter-clockwise from +x.
struct MatcherPoint {
  int64_t x = 0;
  int64_t y = 0;
  int theta = 0;
};

// A list's columns; all three hold the same number of points.
struct XytColumns {
  std::span<const int> x;
  std::span<const int> y;
  std::span<const int> theta;
};

std::vector<MatcherPoint> ReadPoints(const XytColumns& columns, Reading reading);
// The same into a list that is reused.
void ReadPoints(const XytColumns& columns, Reading reading, std::vector<MatcherPoint>& points);

// Two minutiae and their geometry: the joining line's length and direction, and each minutia's angle to it.
struct PairEntry {
  int32_t length = 0;  // sixteenths of a pixel
  int16_t line = 0;    // direction from first to second, degrees 0..359
  int16_t beta1 = 0;   // first minutia's theta minus line, 0..359
  int16_t beta2 = 0;   // second minutia's theta minus line, 0..359
  uint8_t first = 0;
  uint8_t second = 0;
};

// Every pair of points no farther apart than the pair distance limit, each unordered pair once (first < second)
// or, when directed, in both orders. Points must number at most 200.
void BuildPairTable(std::span<const MatcherPoint> points, bool directed, std::vector<PairEntry>& out);

}  // namespace sarn::nbis::bozorth
