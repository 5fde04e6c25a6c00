// Memory running short inside any pass of a real extraction run ends the run with the engine's out-of-memory
// code, and the caller's image and template stay as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/EngineLifecycle.h"
#include "engine/EnginePasses.h"
#include "engine/EngineStatus.h"
#include "engine/EngineTemplate.h"
#include "engine/EngineTesting.h"
#include "engine/EnhanceImage.h"
#include "fpgen/fpgen.h"

namespace sarn::engine {
namespace {

// What the armed pass did: whether it ran, and whether it came back although its first allocation failed.
struct ArmedPass {
  bool called = false;
  bool returned = false;
};
ArmedPass armed;

// A pass that makes the first allocation inside it fail, then runs the engine's own pass.
template <auto kPass>
struct FailingFirstAllocation;
template <typename Result, typename... Args, Result (*EnginePassTable::*kPass)(Args...)>
struct FailingFirstAllocation<kPass> {
  static Result Run(Args... args) {
    armed.called = true;
    testing::FailNthAllocation(1);
    if constexpr (std::is_void_v<Result>) {
      (EngineDefaultPasses().*kPass)(args...);
      armed.returned = true;
    } else {
      const Result result = (EngineDefaultPasses().*kPass)(args...);
      armed.returned = true;
      return result;
    }
  }
};

template <auto kPass>
EnginePassTable Armed() {
  EnginePassTable passes = EngineDefaultPasses();
  passes.*kPass = &FailingFirstAllocation<kPass>::Run;
  return passes;
}

struct PassCase {
  const char* name;
  EnginePassTable (*table)();
};

// Every pass that takes scratch memory; the run's switches put each of them on its path.
const PassCase kPasses[] = {
    {"boxSmooth3", Armed<&EnginePassTable::boxSmooth3>},
    {"boxMean", Armed<&EnginePassTable::boxMean>},
    {"normalizeContrast", Armed<&EnginePassTable::normalizeContrast>},
    {"blockOrientation", Armed<&EnginePassTable::blockOrientation>},
    {"orientationField", Armed<&EnginePassTable::orientationField>},
    {"locateSingularPoints", Armed<&EnginePassTable::locateSingularPoints>},
    {"foregroundMask", Armed<&EnginePassTable::foregroundMask>},
    {"dilateMask", Armed<&EnginePassTable::dilateMask>},
    {"fillMaskHoles", Armed<&EnginePassTable::fillMaskHoles>},
    {"orientedSmooth", Armed<&EnginePassTable::orientedSmooth>},
    {"binarizeTwoMeans", Armed<&EnginePassTable::binarizeTwoMeans>},
    {"edgeDensity", Armed<&EnginePassTable::edgeDensity>},
    {"adaptiveBinarize", Armed<&EnginePassTable::adaptiveBinarize>},
    {"binaryOrientedSmooth", Armed<&EnginePassTable::binaryOrientedSmooth>},
    {"smoothingLevels", Armed<&EnginePassTable::smoothingLevels>},
    {"levelSmooth", Armed<&EnginePassTable::levelSmooth>},
    {"majority3", Armed<&EnginePassTable::majority3>},
    {"thin", Armed<&EnginePassTable::thin>},
    {"detectMinutiae", Armed<&EnginePassTable::detectMinutiae>},
};

TEST(AllocationFailure, AShortageInAnyPassEndsTheRunWithOutOfMemory) {
  const fpgen::Finger finger = fpgen::Finger::Make(3, fpgen::FingerClass::LeftLoop);
  auto rendered = finger.Render(fpgen::ImpressionRequest{});
  ASSERT_TRUE(rendered.ok());
  const fpgen::GreyImage& grey = rendered.value().image();
  ASSERT_EQ(EngineInit(), 0);
  for (const auto& [id, value] : {std::pair{10036, 1}, std::pair{10035, 1}}) {
    ASSERT_EQ(EngineSetParameter(id, value, nullptr), 0);  // the mask's dilation and filling join the run
  }
  for (const PassCase& pass : kPasses) {
    SCOPED_TRACE(pass.name);
    std::vector<std::uint8_t> image = grey.pixels;
    std::vector<std::uint8_t> tpl(kEngineTemplateMaxBytes, 0xEE);
    std::int32_t size = -77;
    armed = {};
    const std::int32_t result =
        EngineEnhanceImageWith(pass.table(), grey.width, grey.height, image, 500, tpl, &size, nullptr);
    testing::FailNthAllocation(0);
    EXPECT_TRUE(armed.called);
    EXPECT_FALSE(armed.returned) << "the pass took no memory from the engine";
    EXPECT_EQ(result, kEngineOutOfMemory);
    EXPECT_EQ(image, grey.pixels);
    EXPECT_EQ(tpl, std::vector<std::uint8_t>(kEngineTemplateMaxBytes, 0xEE));
    EXPECT_EQ(size, -77);
  }
  EXPECT_EQ(EngineTerminate(), 0);
}

}  // namespace
}  // namespace sarn::engine
