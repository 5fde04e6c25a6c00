#include <cstdint>

#include "OrientationCoding.h"
#include "TemplateBytes.h"
#include "engine/EngineStatus.h"
#include "engine/EngineTemplate.h"
#include "engine/EngineTrace.h"

namespace sarn::engine {
namespace {

struct PointRecord {
  int32_t x;
  int32_t y;
  uint32_t low10;
};

PointRecord Point(uint32_t word, int32_t x0, int32_t y0) {
  return {static_cast<int32_t>(word >> 21) + x0, static_cast<int32_t>((word >> 10) & 0x7FF) + y0, word & 0x3FF};
}

int32_t SingularType(uint32_t code) {
  switch (code) {
    case 1: return 1;
    case 2: return 2;
    case 3: return -1;
    default: return 0;
  }
}

bool ReadMinutiae(ByteSource& in, bool withQuality, int32_t x0, int32_t y0, MinutiaList& minutiae) {
  uint32_t count = 0;
  if (!in.GetLittleEndian(2, count) || count > static_cast<uint32_t>(kEngineMaxMinutiae)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t word = 0;
    uint8_t quality = kNoQualityByte;
    if (!in.GetLittleEndian(4, word) || (withQuality && !in.Get(quality))) return false;
    const PointRecord point = Point(word, x0, y0);
    minutiae.Append({point.x, point.y, static_cast<int32_t>(point.low10 & 0xFF), 0,
                     quality == kNoQualityByte ? kEngineNoQuality : quality});
  }
  return true;
}

bool ReadSingularPoints(ByteSource& in, int32_t x0, int32_t y0, SingularPointList& points) {
  uint8_t count = 0;
  if (!in.Get(count) || count > kEngineMaxSingularPoints) return false;
  for (uint8_t i = 0; i < count; ++i) {
    uint32_t word = 0;
    if (!in.GetLittleEndian(4, word)) return false;
    const PointRecord point = Point(word, x0, y0);
    points.Append({point.x, point.y, static_cast<int32_t>(point.low10 & 0xFF), SingularType(point.low10 >> 8)});
  }
  return true;
}

bool ReadTemplate(ByteSource& in, EngineFeatures& features) {
  uint8_t flags = 0;
  uint32_t origin = 0;
  if (!in.Get(flags) || !in.Get(features.header) || !in.GetLittleEndian(3, origin)) return false;
  const int32_t x0 = static_cast<int32_t>(origin >> 12) - kOriginBias;
  const int32_t y0 = static_cast<int32_t>(origin & 0xFFF) - kOriginBias;
  if (!ReadMinutiae(in, (flags & kFlagQualityBytes) != 0, x0, y0, features.minutiae)) return false;
  EngineTrace("Minutiae unpacked ..");
  if ((flags & kFlagSingularPoints) != 0 && !ReadSingularPoints(in, x0, y0, features.singular)) return false;
  if ((flags & kFlagOrientation) != 0) {
    if (!EngineUnpackOrientation(in, features.orientation)) return false;
    EngineTrace("here11");
  }
  return true;
}

}  // namespace

int32_t EngineUnpackTemplate(std::span<const uint8_t> tpl, EngineFeatures* out) {
  if (out == nullptr) return kEngineNullArgument;
  EngineFeatures read;  // `out` changes only once the whole template has been read
  ByteSource in(tpl);
  if (!ReadTemplate(in, read)) return kEngineBadValue;
  EngineCopyFeatures(out, &read);
  return static_cast<int32_t>(in.position());
}

}  // namespace sarn::engine
