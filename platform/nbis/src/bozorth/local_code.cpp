#include "bozorth/local_code.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "bozorth/angles.h"

namespace sarn::nbis::bozorth {
namespace {

constexpr double kCellPx = 2.0 * kCodeRadiusPx / kCodeGridSide;
constexpr double kSpreadCells = kCodeSpreadTenths / 10.0;
constexpr int kBandDeg = 360 / kCodeDirectionBands;
// Neighbours this far along either axis of the minutia's frame still reach a cell.
constexpr double kReachPx = kCodeRadiusPx + kSpreadCells * kCellPx;

// The direction bands a relative direction (0..359) sets: its own and, near a border, the next one (else its
// own again).
std::array<uint8_t, 2> BandsOf(int relative) {
  static_assert(kCodeDirectionSpreadDeg < kBandDeg / 2, "a direction lies near one border at most");
  const int band = relative / kBandDeg, within = relative % kBandDeg;
  int other = band;
  if (within < kCodeDirectionSpreadDeg) other = (band + kCodeDirectionBands - 1) % kCodeDirectionBands;
  if (within >= kBandDeg - kCodeDirectionSpreadDeg) other = (band + 1) % kCodeDirectionBands;
  return {static_cast<uint8_t>(band), static_cast<uint8_t>(other)};
}

// The cells a neighbour sets, by its place in the square quantised to quarters of a cell; and the cosines and
// sines of whole degrees.
class CellTable {
 public:
  static constexpr int kSteps = 4;  // per cell
  static constexpr int kSide = static_cast<int>((kCodeGridSide + 2 * kSpreadCells) * kSteps) + 2;

  // The cells within the spread of a neighbour at (u, v), in cells from the square's corner, each within
  // -spread .. side + spread; a place outside that (within the pair distance) gives the nearest border's.
  uint64_t Cells(double u, double v) const {
    const int i = static_cast<int>((u + kSpreadCells) * kSteps + 0.5), j = static_cast<int>((v + kSpreadCells) * kSteps + 0.5);
    return cells_[std::clamp(j, 0, kSide - 1) * kSide + std::clamp(i, 0, kSide - 1)];
  }

  double Cos(int degrees) const { return cos_[degrees]; }
  double Sin(int degrees) const { return sin_[degrees]; }
  // The direction bands a relative direction (0..359) sets: its own and the one it lies near, or its own twice.
  std::array<uint8_t, 2> Bands(int relative) const { return bands_[relative]; }

  static const CellTable& Get() {
    static const CellTable table;
    return table;
  }

 private:
  CellTable() {
    for (int d = 0; d < 360; ++d) {
      cos_[d] = std::cos(d * kRadiansPerDegree);
      sin_[d] = std::sin(d * kRadiansPerDegree);
      bands_[d] = BandsOf(d);
    }
    for (int j = 0; j < kSide; ++j)
      for (int i = 0; i < kSide; ++i) cells_[j * kSide + i] = CellsNear(double(i) / kSteps - kSpreadCells, double(j) / kSteps - kSpreadCells);
  }

  static uint64_t CellsNear(double u, double v) {
    uint64_t cells = 0;
    for (int cy = 0; cy < kCodeGridSide; ++cy)
      for (int cx = 0; cx < kCodeGridSide; ++cx) {
        const double du = cx + 0.5 - u, dv = cy + 0.5 - v;
        if (du * du + dv * dv <= kSpreadCells * kSpreadCells) cells |= uint64_t{1} << (cy * kCodeGridSide + cx);
      }
    return cells;
  }

  std::array<uint64_t, kSide * kSide> cells_{};
  std::array<double, 360> cos_{}, sin_{};
  std::array<std::array<uint8_t, 2>, 360> bands_{};
};

// Sets the cells and bands of a neighbour at `length` (sixteenths of a pixel) and `bearing` (degrees from the
// minutia's direction) whose direction differs from the minutia's by `relative` degrees.
[[gnu::always_inline]] inline void AddNeighbour(LocalCode& code, const CellTable& table, int length, int bearing, int relative) {
  constexpr double kCellsPerLength = 1.0 / (kDistanceScale * kCellPx);
  const double cells = length * kCellsPerLength;
  const double along = cells * table.Cos(bearing), across = cells * table.Sin(bearing);
  constexpr double kReachCells = kReachPx / kCellPx, kHalf = kCodeGridSide / 2.0;
  // A mask rather than a branch (whether a neighbour reaches the square follows no pattern a processor could
  // predict): one beyond the reach is looked up at the border and sets nothing.
  const bool reaches = (along <= kReachCells) & (along >= -kReachCells) & (across <= kReachCells) & (across >= -kReachCells);
  const uint64_t set = table.Cells(along + kHalf, across + kHalf) & (uint64_t{0} - uint64_t{reaches});
  const std::array<uint8_t, 2> bands = table.Bands(relative);
  code.bands[bands[0]] |= set;
  code.bands[bands[1]] |= set;
}

}  // namespace

void BuildLocalCodes(size_t pointCount, std::span<const PairEntry> pairs, bool directed, std::vector<LocalCode>& out) {
  static_assert(kCodeRadiusPx * 1.4143 < kMaxPairDistancePx, "the pair table holds every neighbour inside a code's square");
  const CellTable& table = CellTable::Get();
  out.assign(pointCount, LocalCode{});
  for (const PairEntry& e : pairs) {
    // Seen from the first minutia the second lies at -beta1; seen from the second, the first lies at 180 - beta2.
    AddNeighbour(out[e.first], table, e.length, WrapNearDegrees360(-e.beta1), WrapNearDegrees360(e.beta2 - e.beta1));
    if (!directed)
      AddNeighbour(out[e.second], table, e.length, WrapNearDegrees360(180 - e.beta2), WrapNearDegrees360(e.beta1 - e.beta2));
  }
  // A code shares every bit it has with itself.
  for (LocalCode& code : out) code.bits = SharedBits(code, code);
}

int CodeSimilarity(const LocalCode& a, const LocalCode& b) {
  if (a.bits < kMinCodeBits || b.bits < kMinCodeBits) return 0;
  return 2000 * SharedBits(a, b) / (a.bits + b.bits);
}

}  // namespace sarn::nbis::bozorth
