// The extraction driver: the order of its passes, the buffers and parameters each gets, and its result.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "RecordingPasses.h"
#include "engine/EngineContext.h"
#include "engine/EngineDriver.h"
#include "engine/EngineFeatures.h"
#include "engine/EngineStatus.h"
#include "engine/RowImage.h"

namespace sarn::engine {
namespace {

constexpr int32_t kWidth = 100;
constexpr int32_t kHeight = 70;

// A context whose tuning values all differ (30 + the id's last two digits), flags as in mode 0.
ContextPtr DistinctContext() {
  ContextPtr ctx = NewContext();
  for (int32_t id = 10000; id <= 10038; ++id) {
    int32_t type = EngineParameterType(id, ctx.get());
    if (type == 6 && id != 10002) {
      EXPECT_EQ(EngineSetParameter(id, 30 + (id - 10000), ctx.get()), 0);
    }
  }
  return ctx;
}

RowImage Source() {
  RowImage source = *EngineCreateRows(kWidth, kHeight);
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) source.at(x, y) = static_cast<uint8_t>(x * 5 + y * 3);
  }
  return source;
}

std::string V(int64_t value) { return std::to_string(value); }

// The run's passes in their order, by the driver's documented steps.
std::vector<std::string> ExpectedLog(const EngineContext& c, int32_t measure) {
  std::vector<std::string> log;
  auto add = [&](std::string entry) { log.push_back(std::move(entry)); };
  const bool extra = c.extraSmoothing != 0;
  add("boxSmooth3 S");
  if (extra) add("boxSmooth3 S");
  add("boxMean A " + V(c.meanRadius));
  add("normalizeContrast S A " + V(c.contrastRadius));
  for (int i = 0; i < (extra ? 3 : 2); ++i) add("boxSmooth3 A");
  add("blockOrientation A " + V(c.blockFlatThreshold) + " codes weakness " + V(kWidth / 16) + "x" + V(kHeight / 16));
  add("maskWeakBlocks codes weakness " + V(c.blockWeaknessLimit));
  add("blockSingularPoints codes blockPoints");
  add("orientationField A B " + V(c.orientationRadius) + " " + V(c.weaknessRadius) + " " + V(c.pixelFlatThreshold) +
      " " + V(c.squaredDifferences != 0));
  add("locateSingularPoints B blockPoints points");
  add("foregroundMask B A points " + V(c.maskHalfWindow) + " " + V(c.maskWeaknessLimit));
  if (c.dilateMask != 0) add("dilateMask B 5");
  if (c.fillMaskHoles != 0) add("fillMaskHoles A");
  add("orientedSmooth S B");
  const std::string binarize =
      c.twoMeanBinarize != 0
          ? "adaptiveBinarize S A " + V(c.densityHigh) + " " + V(c.densityLow) + " " + V(c.binarizeRadiusSmall) + " " +
                V(c.binarizeRadiusMiddle) + " " + V(c.binarizeRadiusLarge)
          : "binarizeLocalMean S " + V(c.binarizeRadiusMiddle);
  if (c.twoMeanBinarize != 0) {
    add("binarizeTwoMeans S A " + V(c.binarizeRadiusSmall) + " " + V(c.binarizeRadiusLarge));
    add("edgeDensity A B " + V(c.edgeDensityRadius));
    add("boxMean A " + V(c.densityMeanRadius));
  }
  add(binarize);
  if (c.binarySmoothPasses + c.levelBase + c.levelSteps != 0) {
    if (c.binarySmoothPasses != 0) add("binaryOrientedSmooth S " + V(c.binarySmoothRadius) + " " + V(c.binarySmoothPasses));
    if (c.levelBase + c.levelSteps != 0) {
      add("smoothingLevels S B A points " + V(c.levelRadius) + " " + V(c.levelWeaknessHigh) + " " +
          V(c.levelWeaknessLow) + " " + V(c.levelBase) + " " + V(c.levelSteps));
      add("levelSmooth S B A");
    }
    add(binarize);
  }
  add("majority3 S");
  add("markBackground S B");
  add("edgeRatio A B");
  add("thin A " + V(c.thinIterations));
  add("bridgeGaps A B");
  add("repairJunctions A B");
  add("detectMinutiae A B minutiae");
  const bool good = c.keepSourceCopy != 0 && measure < 96;
  add("filterMinutiae " + std::string(c.keepSourceCopy != 0 ? "C" : "none") + " B minutiae " +
      V(c.oppositePairFilter != 0) + " " + V(good));
  add("compactMinutiae minutiae");
  return log;
}

struct Variant {
  const char* name;
  std::function<void(EngineContext&)> change;
  int32_t measure = 50;
};

const Variant kVariants[] = {
    {"distinct values", [](EngineContext&) {}},
    {"10037 on", [](EngineContext& c) { c.extraSmoothing = 1; }},
    {"10001 off", [](EngineContext& c) { c.twoMeanBinarize = 0; }},
    {"10012 zero", [](EngineContext& c) { c.binarySmoothPasses = 0; }},
    {"10015 zero", [](EngineContext& c) { c.levelBase = 0; }},
    {"10016 zero", [](EngineContext& c) { c.levelSteps = 0; }},
    {"10015 and 10016 zero", [](EngineContext& c) { c.levelBase = c.levelSteps = 0; }},
    {"10012, 10015 and 10016 zero", [](EngineContext& c) { c.binarySmoothPasses = c.levelBase = c.levelSteps = 0; }},
    {"10019 off", [](EngineContext& c) { c.keepSourceCopy = 0; }, 20},
    {"10018 off", [](EngineContext& c) { c.oppositePairFilter = 0; }},
    {"10034 on", [](EngineContext& c) { c.squaredDifferences = 1; }},
    {"10035 on", [](EngineContext& c) { c.fillMaskHoles = 1; }},
    {"10036 on", [](EngineContext& c) { c.dilateMask = 1; }},
    {"measure 95", [](EngineContext&) {}, 95},
    {"measure 96", [](EngineContext&) {}, 96},
};

TEST(EngineDriver, PassesRunInTheirOrderWithTheirBuffersAndParameters) {
  for (const Variant& variant : kVariants) {
    SCOPED_TRACE(variant.name);
    ContextPtr ctx = DistinctContext();
    variant.change(*ctx);
    RowImage source = Source();
    auto features = std::make_unique<EngineFeatures>();
    testing::Recording& recording = testing::StartRecording(&source, features.get());
    recording.measure = variant.measure;
    EXPECT_EQ(EngineExtractWith(testing::RecordingPasses(), source, *features, *ctx),
              variant.measure < ctx->foregroundLimit ? 1 : 0);
    EXPECT_EQ(recording.log, ExpectedLog(*ctx, variant.measure));
    EXPECT_TRUE(recording.aStartedAsCopyOfS);
    EXPECT_EQ(recording.cIsCopyOfSource, ctx->keepSourceCopy != 0);
    EXPECT_TRUE(recording.filledMaskTakenOver);
  }
}

TEST(EngineDriver, TheBlockCodesBecomeTheFeatureSetsGrid) {
  ContextPtr ctx = NewContext();
  RowImage source = Source();
  auto features = std::make_unique<EngineFeatures>();
  features->minutiae.Append({1, 1, 1, 1, 1});
  testing::StartRecording(&source, features.get());
  EngineExtractWith(testing::RecordingPasses(), source, *features, *ctx);
  EXPECT_EQ(features->orientation.columns, kWidth / 16);
  EXPECT_EQ(features->orientation.rows, kHeight / 16);
  for (int32_t by = 0; by < kEngineGridSide; ++by) {
    for (int32_t bx = 0; bx < kEngineGridSide; ++bx) {
      const bool inside = bx < kWidth / 16 && by < kHeight / 16;
      ASSERT_EQ(features->orientation.cells[by][bx], inside ? (7 * bx + by) % 120 : 255) << bx << ", " << by;
    }
  }
  EXPECT_EQ(features->header, 42);
  ASSERT_EQ(features->minutiae.Count(), 1) << "the earlier minutia is gone, the detected one is there";
  EXPECT_EQ(features->minutiae.x[0], 20);
}

TEST(EngineDriver, ResultByMeasureLimitAndRawMeasureSwitch) {
  const struct {
    int32_t measure, limit, raw, result;
  } cases[] = {{119, 120, 0, 1}, {120, 120, 0, 0}, {255, 120, 0, 0}, {0, 0, 0, 0},
               {77, 120, 1, 77}, {200, 120, 1, 200}, {0, 1, 0, 1}};
  for (const auto& c : cases) {
    ContextPtr ctx = NewContext();
    ctx->foregroundLimit = static_cast<uint8_t>(c.limit);
    ctx->rawMeasure = c.raw;
    RowImage source = Source();
    auto features = std::make_unique<EngineFeatures>();
    testing::StartRecording(&source, features.get()).measure = c.measure;
    EXPECT_EQ(EngineExtractWith(testing::RecordingPasses(), source, *features, *ctx), c.result)
        << c.measure << " against " << c.limit;
  }
}

TEST(EngineDriver, BlockGridOfTheLargestImages) {
  ContextPtr ctx = NewContext();
  const struct {
    int32_t side, blocks;
  } cases[] = {{2048, 128}, {2047, 127}, {16, 1}, {31, 1}};
  for (const auto& c : cases) {
    RowImage source = *EngineCreateRows(c.side, c.side);
    auto features = std::make_unique<EngineFeatures>();
    EXPECT_EQ(EngineExtract(source, *features, *ctx), 0);
    EXPECT_EQ(features->orientation.columns, c.blocks) << c.side;
    EXPECT_EQ(features->orientation.rows, c.blocks) << c.side;
  }
}

TEST(EngineDriver, ImagesOutsideTheWorkingSizesAreRefused) {
  ContextPtr ctx = NewContext();
  for (auto [w, h] : {std::pair{15, 100}, std::pair{100, 15}, std::pair{2049, 16}}) {
    RowImage source = *EngineCreateRows(w, h);
    auto features = std::make_unique<EngineFeatures>();
    EXPECT_EQ(EngineExtract(source, *features, *ctx), kEngineBadWorkingSize);
  }
}

}  // namespace
}  // namespace sarn::engine
