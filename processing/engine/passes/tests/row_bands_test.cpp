// The passes split their row loops into bands across the shared pool: every output byte of an extraction run is
// the same on one thread as on all of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "core/RowBands.h"
#include "engine/EngineContext.h"
#include "engine/EngineLifecycle.h"
#include "engine/EngineTemplate.h"
#include "engine/EnhanceImage.h"
#include "fpgen/fpgen.h"

namespace sarn::engine {
namespace {

struct RunBytes {
  std::int32_t result = 0;
  std::vector<std::uint8_t> image;  // the processed image handed back
  std::vector<std::uint8_t> tpl;
};

RunBytes Enhance(const fpgen::GreyImage& grey, const std::function<void(EngineContext&)>& change, unsigned threads) {
  core::SharedRowBands().LimitThreads(threads);
  EngineContext* ctx = EngineCreateContext();
  EXPECT_NE(ctx, nullptr);
  if (change) change(*ctx);
  RunBytes run{0, grey.pixels, std::vector<std::uint8_t>(kEngineTemplateMaxBytes)};
  std::int32_t size = 0;
  run.result = EngineEnhanceImage(grey.width, grey.height, run.image, 500, run.tpl, &size, ctx);
  run.tpl.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
  EngineFreeContext(ctx);
  return run;
}

struct BandedRun {
  const char* name;
  std::uint64_t seed;
  int width;
  int height;
  std::function<void(EngineContext&)> change;
};

// The default run and the settings that take the passes' other paths.
const BandedRun kRuns[] = {
    {"seed 3", 3, 320, 480, nullptr},
    {"seed 7 at 500 x 500", 7, 500, 500, nullptr},
    {"seed 11 squared differences, weakness radius 8", 11, 320, 480,
     [](EngineContext& c) {
       c.squaredDifferences = 1;
       c.weaknessRadius = 8;
     }},
    {"seed 19 one-mean binarisation, levels from base 2", 19, 388, 374,
     [](EngineContext& c) {
       c.twoMeanBinarize = 0;
       c.levelBase = 2;
     }},
};

TEST(RowBands, OneThreadAndAllThreadsGiveTheSameBytes) {
  const unsigned allThreads = core::SharedRowBands().Workers() + 1;
  ASSERT_EQ(EngineInit(), 0);
  for (const BandedRun& run : kRuns) {
    SCOPED_TRACE(run.name);
    const fpgen::Finger finger = fpgen::Finger::Make(run.seed);
    fpgen::ImpressionRequest request;
    request.width = run.width;
    request.height = run.height;
    auto rendered = finger.Render(request);
    ASSERT_TRUE(rendered.ok());
    const RunBytes one = Enhance(rendered.value().image(), run.change, 1);
    const RunBytes all = Enhance(rendered.value().image(), run.change, allThreads);
    EXPECT_EQ(one.result, all.result);
    EXPECT_EQ(one.image, all.image);
    EXPECT_EQ(one.tpl, all.tpl);
    EXPECT_GT(one.tpl.size(), 0u);
  }
  core::SharedRowBands().LimitThreads(allThreads);
  EXPECT_EQ(EngineTerminate(), 0);
}

}  // namespace
}  // namespace sarn::engine
