#include <algorithm>
#include <cstdint>

#include "GlobalContext.h"
#include "OrientationCoding.h"
#include "TemplateBytes.h"
#include "engine/EngineStatus.h"
#include "engine/EngineTemplate.h"

namespace sarn::engine {
namespace {

struct Origin {
  int32_t x = 0;
  int32_t y = 0;
};

constexpr int32_t kSmallestOrigin = -2048;
constexpr int32_t kLargestOrigin = 2047;

bool HasQualityValues(const MinutiaList& minutiae) {
  for (int32_t i = 0; i < minutiae.Count(); ++i) {
    if (minutiae.quality[i] != kNoQualityByte) return true;
  }
  return false;
}

// The smallest coordinates over the minutiae and (when written) the singular points.
Origin FindOrigin(const EngineFeatures& features, bool withSingular) {
  bool any = false;
  Origin origin;
  auto consider = [&](int32_t x, int32_t y) {
    origin.x = any ? std::min(origin.x, x) : x;
    origin.y = any ? std::min(origin.y, y) : y;
    any = true;
  };
  for (int32_t i = 0; i < features.minutiae.Count(); ++i) consider(features.minutiae.x[i], features.minutiae.y[i]);
  if (withSingular) {
    for (int32_t i = 0; i < features.singular.Count(); ++i) consider(features.singular.x[i], features.singular.y[i]);
  }
  return {std::clamp(origin.x, kSmallestOrigin, kLargestOrigin), std::clamp(origin.y, kSmallestOrigin, kLargestOrigin)};
}

// The 32-bit record of a point, or false when its offsets from the origin do not fit 11 bits.
bool PointWord(int32_t x, int32_t y, uint32_t low10, Origin origin, uint32_t& word) {
  const int64_t dx = int64_t{x} - origin.x;
  const int64_t dy = int64_t{y} - origin.y;
  if (dx < 0 || dx > kLargestOffset || dy < 0 || dy > kLargestOffset) return false;
  word = static_cast<uint32_t>(dx) << 21 | static_cast<uint32_t>(dy) << 10 | (low10 & 0x3FF);
  return true;
}

uint32_t SingularTypeCode(int32_t type) {
  switch (type) {
    case 1: return 1;
    case 2: return 2;
    case -1: return 3;
    default: return 0;
  }
}

void PackMinutiae(const MinutiaList& minutiae, Origin origin, bool withQuality, int32_t most, ByteSink& out) {
  const std::size_t countAt = out.position();
  out.PutLittleEndian(0, 2);
  int32_t written = 0;
  for (int32_t i = 0; i < minutiae.Count() && written < most; ++i) {
    uint32_t word = 0;
    if (!PointWord(minutiae.x[i], minutiae.y[i], minutiae.direction[i] & 0xFF, origin, word)) continue;
    out.PutLittleEndian(word, 4);
    if (withQuality) out.Put(static_cast<uint8_t>(minutiae.quality[i]));
    ++written;
  }
  out.PatchLittleEndian(countAt, static_cast<uint32_t>(written), 2);
}

void PackSingularPoints(const SingularPointList& points, Origin origin, const EngineContext& ctx, ByteSink& out) {
  const std::size_t countAt = out.position();
  out.Put(0);
  int32_t written = 0;
  for (int32_t i = 0; i < points.Count() && written < ctx.templateMostSingular; ++i) {
    if (ctx.templateCoresOnly != 0 && points.type[i] != kSingularCore) continue;
    const uint32_t low10 = SingularTypeCode(points.type[i]) << 8 | (points.direction[i] & 0xFF);
    uint32_t word = 0;
    if (!PointWord(points.x[i], points.y[i], low10, origin, word)) continue;
    out.PutLittleEndian(word, 4);
    ++written;
  }
  out.PatchLittleEndian(countAt, static_cast<uint32_t>(written), 1);
}

}  // namespace

int32_t EnginePackTemplate(const EngineFeatures& features, std::span<uint8_t> out, const EngineContext& ctx) {
  if (out.size() < static_cast<std::size_t>(kEngineTemplateMaxBytes)) return kEngineBadValue;
  const bool withQuality = ctx.templateQualityBytes != 0 && HasQualityValues(features.minutiae);
  const bool withSingular = ctx.templateSingular != 0 && features.singular.Count() > 0;
  const bool withOrientation =
      ctx.templateOrientation != 0 && features.orientation.columns > 0 && features.orientation.rows > 0;
  const Origin origin = FindOrigin(features, withSingular);

  ByteSink sink(out);
  sink.Put(static_cast<uint8_t>((withQuality ? kFlagQualityBytes : 0) | (withSingular ? kFlagSingularPoints : 0) |
                                (withOrientation ? kFlagOrientation : 0)));
  sink.Put(features.header);
  sink.PutLittleEndian(static_cast<uint32_t>(origin.y + kOriginBias) |
                           static_cast<uint32_t>(origin.x + kOriginBias) << 12, 3);
  PackMinutiae(features.minutiae, origin, withQuality, ctx.templateMostMinutiae, sink);
  if (withSingular) PackSingularPoints(features.singular, origin, ctx, sink);
  if (withOrientation) EnginePackOrientation(features.orientation, sink);
  return static_cast<int32_t>(sink.position());
}

int32_t EnginePackTemplate(const EngineFeatures* features, uint8_t* out, const EngineContext* ctx) {
  if (features == nullptr || out == nullptr) return kEngineNullArgument;
  ResolvedContext context(const_cast<EngineContext*>(ctx));
  if (!context) return kEngineNoContext;
  return EnginePackTemplate(*features, std::span<uint8_t>(out, kEngineTemplateMaxBytes), *context.get());
}

}  // namespace sarn::engine
