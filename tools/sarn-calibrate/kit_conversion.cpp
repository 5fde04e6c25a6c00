#include "kit_conversion.h"

#include <cmath>
#include <cstdlib>

namespace sarn::calibrate {
namespace {

constexpr int kMinKeptQuality = 25;
constexpr int kMinMatchableMinutiae = 10;

int CompactAngle(int direction) {
  int r = RoundHalfAway(direction * 11.25);
  int a = (90 - r) % 360;
  if (a < 0) a += 360;
  return a / 2;
}

}  // namespace

int RoundHalfAway(double value) { return int(value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5)); }

std::vector<KitMinutia> KeepReliable(const MINUTIAE& minutiae) {
  std::vector<KitMinutia> kept;
  for (int i = 0; i < minutiae.num; ++i) {
    const MINUTIA& m = *minutiae.list[i];
    int quality = RoundHalfAway(m.reliability * 100.0);
    if (quality < kMinKeptQuality) continue;
    kept.push_back(KitMinutia{m.x, m.y, m.type == NBIS_RIDGE_ENDING ? 1 : 2, CompactAngle(m.direction), quality});
  }
  return kept;
}

int AngleByte(int compactAngle) { return RoundHalfAway(compactAngle * 512 / 360.0) & 0xFF; }

int ThetaOfByte(int angleByte) { return RoundHalfAway(angleByte * 360 / 256.0); }

void FreeList::operator()(xyt_struct* list) const { std::free(list); }

XytList ToMatcherList(const std::vector<KitMinutia>& minutiae) {
  if (int(minutiae.size()) < kMinMatchableMinutiae) return nullptr;
  auto loaded = std::make_unique<xytq_struct>();
  loaded->nrows = int(std::min<size_t>(minutiae.size(), MAX_FILE_MINUTIAE));
  for (int i = 0; i < loaded->nrows; ++i) {
    int theta = ThetaOfByte(AngleByte(minutiae[i].angle));
    loaded->xcol[i] = minutiae[i].x & 0x3FFF;
    loaded->ycol[i] = minutiae[i].y & 0x3FFF;
    loaded->thetacol[i] = theta > 180 ? theta - 360 : theta;
    loaded->qualitycol[i] = minutiae[i].quality & 0xFF;
  }
  return XytList(bz_prune(loaded.get(), verbose_load));
}

}  // namespace sarn::calibrate
