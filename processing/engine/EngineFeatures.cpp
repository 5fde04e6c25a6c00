#include "engine/EngineFeatures.h"

#include <algorithm>
#include <cstring>

namespace sarn::engine {

bool MinutiaList::Append(const EngineMinutia& minutia) {
  if (Full()) return false;
  Set(count_++, minutia);
  return true;
}

void MinutiaList::Set(int32_t i, const EngineMinutia& minutia) {
  x[i] = minutia.x;
  y[i] = minutia.y;
  direction[i] = minutia.direction;
  type[i] = minutia.type;
  quality[i] = minutia.quality;
}

void MinutiaList::Truncate(int32_t count) { count_ = std::clamp(count, 0, count_); }

bool SingularPointList::Append(const EngineSingularPoint& point) {
  if (Full()) return false;
  Set(count_++, point);
  return true;
}

void SingularPointList::Set(int32_t i, const EngineSingularPoint& point) {
  x[i] = point.x;
  y[i] = point.y;
  direction[i] = point.direction;
  type[i] = point.type;
}

void SingularPointList::Truncate(int32_t count) { count_ = std::clamp(count, 0, count_); }

OrientationGrid::OrientationGrid() { std::memset(cells, kEngineEmptyCell, sizeof cells); }

void EngineCopyFeatures(EngineFeatures* dst, const EngineFeatures* src) {
  if (dst == nullptr || src == nullptr || dst == src) return;
  dst->header = src->header;
  MinutiaList& to = dst->minutiae;
  const MinutiaList& from = src->minutiae;
  to.Clear();
  for (int32_t i = 0; i < from.Count(); ++i) {
    EngineMinutia minutia = from.Get(i);
    minutia.type = to.type[i];
    to.Append(minutia);
  }
  dst->singular = src->singular;
  dst->orientation = src->orientation;
}

}  // namespace sarn::engine
