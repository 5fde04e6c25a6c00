// Any image content and any parameter values the setter stores: the extraction run stays inside its images and
// lists and ends (run under the sanitizers in CI).
#include <gtest/gtest.h>

#include <vector>

#include "PassImage.h"
#include "engine/EngineContext.h"
#include "engine/EngineTemplate.h"
#include "engine/EnhanceImage.h"

namespace sarn::engine {
namespace {

using testing::TestRandom;

// The tuning parameters of the extraction passes.
constexpr int kPassParameters[] = {10001, 10003, 10004, 10005, 10006, 10007, 10008, 10009, 10010, 10011,
                                   10012, 10013, 10014, 10015, 10016, 10017, 10018, 10019, 10026, 10027,
                                   10028, 10029, 10030, 10031, 10032, 10033, 10034, 10035, 10036, 10037, 10038};

int RandomValue(TestRandom& random) {
  switch (random.Below(4)) {
    case 0:
      return random.Below(3);
    case 1:
      return random.Below(40);
    case 2:
      return random.Below(300);
    default:
      return random.Below(2) == 0 ? 2'147'483'647 : -random.Below(100);
  }
}

struct Shape {
  int width;
  int height;
};

std::vector<std::uint8_t> RandomImage(TestRandom& random, Shape shape) {
  std::vector<std::uint8_t> image(static_cast<std::size_t>(shape.width) * shape.height);
  switch (random.Below(4)) {
    case 0:  // uniform
      std::fill(image.begin(), image.end(), static_cast<std::uint8_t>(random.Below(256)));
      break;
    case 1:  // all ridge
      std::fill(image.begin(), image.end(), 0);
      break;
    case 2:  // noise
      for (auto& p : image) p = static_cast<std::uint8_t>(random.Below(256));
      break;
    default:  // ridges
      for (std::size_t i = 0; i < image.size(); ++i) {
        const int x = static_cast<int>(i % shape.width), y = static_cast<int>(i / shape.width);
        image[i] = ((x + 2 * y) / 4) % 2 == 0 ? 40 : 220;
      }
  }
  return image;
}

TEST(ExtractionRobustness, RandomImagesAndStorableSettingsNeverLeaveTheirBuffers) {
  const Shape shapes[] = {{16, 16}, {2048, 16}, {16, 300}, {64, 48}, {120, 90}};
  TestRandom random(2026);
  for (int round = 0; round < 40; ++round) {
    EngineContext* ctx = EngineCreateContext();
    ASSERT_NE(ctx, nullptr);
    for (const int id : kPassParameters) {
      if (random.Below(3) == 0) EngineSetParameter(id, RandomValue(random), ctx);  // refused values leave it as is
    }
    const Shape shape = shapes[round % (sizeof shapes / sizeof shapes[0])];
    std::vector<std::uint8_t> image = RandomImage(random, shape);
    std::vector<std::uint8_t> out(kEngineTemplateMaxBytes);
    int32_t size = 0;
    const int32_t result = EngineEnhanceImage(shape.width, shape.height, image, 500, out, &size, ctx);
    EXPECT_TRUE(result == 0 || result == -103 || (result > 0 && result <= 255)) << "round " << round << ": " << result;
    EXPECT_GT(size, 0);
    EXPECT_LE(size, kEngineTemplateMaxBytes);
    for (const auto pixel : image) ASSERT_TRUE(pixel == 0 || pixel == 255);
    EXPECT_EQ(EngineFreeContext(ctx), 0);
  }
}

}  // namespace
}  // namespace sarn::engine
