#include "MatchTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "engine/EngineContext.h"
#include "engine/EngineGeometry.h"
#include "engine/EngineTemplate.h"
#include "engine/EnhanceImage.h"
#include "fpgen/fpgen.h"

namespace sarn::engine {
namespace {

constexpr uint64_t kFirstSeed = 0x5EED0100;
constexpr int kImpressions = 4;

int64_t RoundedQuotient(int64_t value) {
  return value >= 0 ? (value + kEngineTrigScale / 2) / kEngineTrigScale
                    : -((-value + kEngineTrigScale / 2) / kEngineTrigScale);
}

}  // namespace

EngineFeatures FeaturesFromTruth(const fpgen::Truth& truth) {
  EngineFeatures f;
  for (const fpgen::TruthMinutia& m : truth.minutiae) {
    const int32_t direction = static_cast<int32_t>(std::lround((360.0 - m.angle) / 1.5)) % kEngineFullTurn;
    f.minutiae.Append({static_cast<int32_t>(std::lround(m.x)), static_cast<int32_t>(std::lround(m.y)),
                       direction, 0, 0});
  }
  return f;
}

EngineFeatures FeaturesWith(std::initializer_list<EngineMinutia> minutiae) {
  EngineFeatures f;
  for (const EngineMinutia& m : minutiae) f.minutiae.Append(m);
  return f;
}

EnginePoint CentreOf(const MinutiaList& m) {
  if (m.Count() == 0) return {0, 0};
  const auto [minX, maxX] = std::minmax_element(m.x, m.x + m.Count());
  const auto [minY, maxY] = std::minmax_element(m.y, m.y + m.Count());
  return {(*minX + *maxX) / 2, (*minY + *maxY) / 2};
}

void TurnAndMove(EngineFeatures& features, int32_t steps, EnginePoint centre, int32_t dx, int32_t dy) {
  const int32_t angle = (kEngineFullTurn - steps % kEngineFullTurn) % kEngineFullTurn;
  const int64_t cosine = EngineCosineTable()[angle];
  const int64_t sine = EngineSineTable()[angle];
  MinutiaList& m = features.minutiae;
  for (int32_t i = 0; i < m.Count(); ++i) {
    const int64_t ox = m.x[i] - centre.x;
    const int64_t oy = m.y[i] - centre.y;
    m.x[i] = static_cast<int32_t>(centre.x + RoundedQuotient(ox * cosine + oy * sine)) + dx;
    m.y[i] = static_cast<int32_t>(centre.y + RoundedQuotient(oy * cosine - ox * sine)) + dy;
    m.direction[i] = (m.direction[i] + steps) % kEngineFullTurn;
  }
}

Template Pack(const EngineFeatures& features) {
  EngineContextPtr ctx(EngineCreateContext());
  Template out(kEngineTemplateMaxBytes);
  const int32_t size = EnginePackTemplate(features, out, *ctx);
  EXPECT_GT(size, 0);
  out.resize(static_cast<std::size_t>(std::max(size, 0)));
  return out;
}

Template ExtractedTemplate(std::vector<uint8_t> image) {
  EngineContextPtr ctx(EngineCreateContext());
  Template out(kEngineTemplateMaxBytes);
  int32_t size = 0;
  const int32_t result = EngineEnhanceImage(fpgen::kDefaultWidth, fpgen::kDefaultHeight, image, 500, out, &size,
                                            ctx.get());
  EXPECT_TRUE(result == 0 || result == -103) << "extraction gave " << result;
  out.resize(static_cast<std::size_t>(std::max(size, 0)));
  return out;
}

GeneratedFinger MakeFinger(int f) {
  GeneratedFinger made;
  const fpgen::Finger finger = fpgen::Finger::Make(kFirstSeed + f);
  for (int k = 0; k < kImpressions; ++k) {
    fpgen::ImpressionRequest request;
    request.impression = k;
    auto rendered = finger.Render(request);
    EXPECT_TRUE(rendered.ok());
    made.truth.push_back(FeaturesFromTruth(rendered.value().truth()));
    made.truthTemplates.push_back(Pack(made.truth.back()));
    made.extracted.push_back(ExtractedTemplate(rendered.value().image().pixels));
  }
  return made;
}

const std::vector<GeneratedFinger>& TenFingers() {
  static const std::vector<GeneratedFinger> fingers = [] {
    std::vector<GeneratedFinger> made;
    for (int f = 0; f < 10; ++f) made.push_back(MakeFinger(f));
    return made;
  }();
  return fingers;
}

const GeneratedFinger& OneFinger(int f) {
  static std::map<int, std::unique_ptr<GeneratedFinger>> made;
  auto& slot = made[f];
  if (!slot) slot = std::make_unique<GeneratedFinger>(MakeFinger(f));
  return *slot;
}

}  // namespace sarn::engine
