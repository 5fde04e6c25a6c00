#include "BlockSingularPoints.h"

#include <array>
#include <cstdlib>

#include "OrientationEstimator.h"
#include "SingularPoints.h"
#include "engine/EnginePassFunctions.h"

namespace sarn::engine {
namespace {

struct Offset {
  int dx;
  int dy;
};

// The first ring, clockwise from the upper left, and the second ring (the 5 x 5 square without its corners).
constexpr std::array<Offset, 8> kRing1 = {{{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}};
constexpr std::array<Offset, 12> kRing2 = {{{-1, -2}, {0, -2}, {1, -2}, {2, -1}, {2, 0}, {2, 1},
                                            {1, 2}, {0, 2}, {-1, 2}, {-2, 1}, {-2, 0}, {-2, -1}}};

constexpr int kHalfTurn = 120;
constexpr int kFullTurn = 240;

int FoldDifference(int d) { return d > kHalfTurn ? kFullTurn - d : d; }

template <std::size_t N>
bool RingCodes(const BlockMap& maps, int bx, int by, const std::array<Offset, N>& ring,
               std::array<std::uint8_t, N>& codes) {
  for (std::size_t i = 0; i < N; ++i) {
    codes[i] = maps.at(bx + ring[i].dx, by + ring[i].dy);
    if (codes[i] == kBackgroundBlock) return false;
  }
  return true;
}

int BlockType(int i1, int i2) {
  if (i1 == i2) return i1;
  if (i1 * i2 > 0) return i2;
  return 0;
}

}  // namespace

int EnginePoincareIndex(std::span<const std::uint8_t> ring) {
  if (ring.empty()) return 0;
  int prev = ring.back();
  int sum = 0;
  for (const std::uint8_t code : ring) {
    int c = code;
    const int d1 = FoldDifference(std::abs(prev - c));
    const int d2 = FoldDifference(std::abs(prev - ((c + kHalfTurn) % 256)));
    if (d1 == d2) return 0;
    if (d2 < d1) c = static_cast<std::uint8_t>(c + kHalfTurn);
    const int step = c - prev;
    if (step < 121) {
      sum += step;
      if (step < -120) sum += kFullTurn;
    } else {
      sum += step - kFullTurn;
    }
    prev = c;
  }
  return sum / kHalfTurn;
}

void EngineBlockSingularPoints(const BlockMap& maps, SingularPointList& blockPoints) {
  blockPoints.Clear();
  std::array<std::uint8_t, kRing1.size()> ring1{};
  std::array<std::uint8_t, kRing2.size()> ring2{};
  for (int by = 2; by < maps.rows() - 2; ++by) {
    for (int bx = 2; bx < maps.columns() - 2; ++bx) {
      if (!RingCodes(maps, bx, by, kRing1, ring1) || !RingCodes(maps, bx, by, kRing2, ring2)) continue;
      const int type = BlockType(EnginePoincareIndex(ring1), EnginePoincareIndex(ring2));
      if (type != 0) blockPoints.Append({bx, by, kUnknownDirection, type});
    }
  }
}

}  // namespace sarn::engine
