#include "ForegroundMask.h"

#include <cstdint>

#include "../Allocation.h"
#include "PassLimits.h"
#include "SingularPoints.h"
#include "WindowSums.h"

namespace sarn::engine {
namespace {

constexpr int kSingularKeepRadius = 16;

}  // namespace

int EngineForegroundMask(const RowView& b, const ConstRowView& weakness, const SingularPointList& points,
                         const ForegroundMaskSettings& settings) {
  const int radius = settings.halfWindow;
  const int weaknessLimit = settings.weaknessLimit;
  const std::int64_t halfWindow = NominalWindowArea(radius) / 2;
  ScratchVector<std::uint8_t> background(static_cast<std::size_t>(b.width) * b.height, 0);
  ForEachWindowSumRowOfSmallRows<1>(
      b.width, b.height, radius, 1,
      // The limits are copied into each loop: the stores could otherwise alias them and force reloads.
      [&](int y, auto* values) {
        const std::uint8_t* row = weakness.rows[y];
        const int limit = weaknessLimit;
        for (int x = 0, width = b.width; x < width; ++x) values[x] = row[x] < limit ? 1 : 0;
      },
      [&](int y, const auto& clear) {
        std::uint8_t* rowBackground = &background[static_cast<std::size_t>(y) * b.width];
        const std::int64_t mostClear = halfWindow;
        clear.ForEachPosition([rowBackground, mostClear](int x, const auto* left, const auto* right) {
          rowBackground[x] = right[0] - left[0] <= mostClear ? 1 : 0;
        });
        if (points.Count() == 0) return;
        for (int x = 0; x < b.width; ++x) {
          if (rowBackground[x] != 0 && EngineNearSingularPoint(points, y, x, kSingularKeepRadius)) rowBackground[x] = 0;
        }
      });

  std::int64_t sum = 0;
  std::int64_t count = 0;
  for (int y = 0; y < b.height; ++y) {
    const std::uint8_t* rowBackground = &background[static_cast<std::size_t>(y) * b.width];
    std::uint8_t* field = b.rows[y];
    const std::uint8_t* rowWeakness = weakness.rows[y];
    // Added up per row, without branches.
    std::int64_t rowSum = 0;
    std::int64_t rowCount = 0;
    for (int x = 0, width = b.width; x < width; ++x) {
      const bool isBackground = rowBackground[x] != 0;
      field[x] = static_cast<std::uint8_t>(field[x] | (isBackground ? kBackgroundBit : 0));
      rowSum += isBackground ? 0 : rowWeakness[x];
      rowCount += isBackground ? 0 : 1;
    }
    sum += rowSum;
    count += rowCount;
  }
  return count == 0 ? 255 : static_cast<int>(static_cast<std::uint8_t>(sum / count));
}

void EngineFillMaskHoles(const RowView& map) {
  constexpr std::uint8_t kMasked = 255;
  constexpr std::uint8_t kReached = 1;  // masked and connected to the border, while the fill runs
  for (int y = 0; y < map.height; ++y) {
    for (int x = 0; x < map.width; ++x) map(x, y) = (map(x, y) & kBackgroundBit) != 0 ? kMasked : 0;
  }
  ScratchVector<std::pair<int, int>> pending;
  auto reach = [&](int x, int y) {
    if (!map.Contains(x, y) || map(x, y) != kMasked) return;
    map(x, y) = kReached;
    pending.emplace_back(x, y);
  };
  for (int x = 0; x < map.width; ++x) {
    reach(x, 0);
    reach(x, map.height - 1);
  }
  for (int y = 0; y < map.height; ++y) {
    reach(0, y);
    reach(map.width - 1, y);
  }
  while (!pending.empty()) {
    const auto [x, y] = pending.back();
    pending.pop_back();
    reach(x + 1, y);
    reach(x - 1, y);
    reach(x, y + 1);
    reach(x, y - 1);
  }
  for (int y = 0; y < map.height; ++y) {
    for (int x = 0; x < map.width; ++x) map(x, y) = map(x, y) == kReached ? kMasked : 0;
  }
}

}  // namespace sarn::engine
