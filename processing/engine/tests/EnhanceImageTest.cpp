// The image entry point: working sizes, argument checks, results, write-back and out-of-memory paths.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "EngineTestSupport.h"
#include "RecordingPasses.h"
#include "engine/EngineStatus.h"
#include "engine/EngineTemplate.h"
#include "engine/EngineTesting.h"
#include "engine/EnhanceImage.h"

namespace sarn::engine {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Grey(int32_t width, int32_t height) {
  Bytes image(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7 + i / width);
  return image;
}

struct Call {
  Bytes image;
  Bytes tpl = Bytes(kEngineTemplateMaxBytes, 0xEE);
  int32_t size = -77;
};

int32_t Enhance(Call& call, int32_t width, int32_t height, int32_t dpi, EngineContext* ctx = nullptr,
                const EnginePassTable& passes = EngineDefaultPasses()) {
  return EngineEnhanceImageWith(passes, width, height, call.image, dpi, call.tpl, &call.size, ctx);
}

TEST(EnhanceImage, WorkingSizeByResolution) {
  StartedEngine engine;
  const struct {
    int32_t width, height, dpi, result, workWidth, workHeight;
  } cases[] = {{150, 166, 500, -103, 150, 166}, {20, 20, 100, -103, 100, 100}, {30, 30, 1000, -102, 0, 0},
               {100, 100, 49, -101, 0, 0},      {100, 100, 5001, -101, 0, 0},  {0, 100, 500, -102, 0, 0},
               {-5, 100, 500, -102, 0, 0},      {2049, 100, 500, -102, 0, 0},  {2048, 16, 500, -103, 2048, 16},
               {160, 160, 5000, -103, 16, 16},  {7, 7, 50, -103, 70, 70}};
  for (const auto& c : cases) {
    Call call{Grey(std::max(c.width, 1), std::max(c.height, 1))};
    testing::Recording& recording = testing::StartRecording(nullptr, nullptr);
    recording.measure = 255;
    EXPECT_EQ(Enhance(call, c.width, c.height, c.dpi, nullptr, testing::RecordingPasses()), c.result)
        << c.width << " x " << c.height << " at " << c.dpi;
    EXPECT_EQ(recording.firstWidth, c.workWidth);
    EXPECT_EQ(recording.firstHeight, c.workHeight);
  }
}

TEST(EnhanceImage, TheProcessedImageComesBackBinaryAtItsOwnSize) {
  StartedEngine engine;
  Call call{Grey(20, 20)};
  const int32_t result = Enhance(call, 20, 20, 100);
  EXPECT_TRUE(result == 0 || result == kEngineWeakForeground) << result;
  ASSERT_EQ(call.image.size(), 20u * 20u);
  for (const uint8_t pixel : call.image) ASSERT_TRUE(pixel == 0 || pixel == 255) << int(pixel);
  ASSERT_GT(call.size, 7);
  auto features = std::make_unique<EngineFeatures>();
  EXPECT_EQ(EngineUnpackTemplate({call.tpl.data(), static_cast<size_t>(call.size)}, features.get()), call.size);
  EXPECT_EQ(features->orientation.columns, 100 / 16);
}

TEST(EnhanceImage, ResultFollowsTheMeasure) {
  StartedEngine engine;
  const struct {
    int32_t measure, raw, result;
  } cases[] = {{50, 0, 0}, {119, 0, 0}, {120, 0, -103}, {255, 0, -103}, {120, 1, 120}, {3, 1, 3}};
  for (const auto& c : cases) {
    ASSERT_EQ(EngineSetParameter(11000, c.raw, nullptr), 0);
    Call call{Grey(64, 48)};
    testing::StartRecording(nullptr, nullptr).measure = c.measure;
    EXPECT_EQ(Enhance(call, 64, 48, 500, nullptr, testing::RecordingPasses()), c.result) << c.measure;
    EXPECT_EQ(call.size, 7 + 5 + 2 + 12) << "the template is written in every case: one minutia, a 4 x 3 grid";
    EXPECT_NE(call.tpl[0], 0xEE);
  }
}

// A table whose majority pass blackens the image, to see the processed image reach the caller.
void Blacken(const RowView& image) {
  for (int32_t y = 0; y < image.height; ++y) std::memset(image.rows[y], 0, static_cast<size_t>(image.width));
}

TEST(EnhanceImage, TheProcessedImageIsWrittenBackAtItsOwnSizeEvenWhenTheMeasureFails) {
  StartedEngine engine;
  EnginePassTable passes = EngineDefaultPasses();
  passes.majority3 = Blacken;
  passes.foregroundMask = [](const RowView&, const ConstRowView&, const SingularPointList&,
                              const ForegroundMaskSettings&) {
    return 255;  // no foreground found, nothing marked
  };
  Call call{Grey(33, 41)};
  EXPECT_EQ(Enhance(call, 33, 41, 250, nullptr, passes), kEngineWeakForeground);
  EXPECT_EQ(call.image, Bytes(33 * 41, 0));
  EXPECT_GT(call.size, 0);
}

TEST(EnhanceImage, RefusalsWriteNothing) {
  StartedEngine engine;
  const Bytes image = Grey(64, 64);
  const struct {
    const char* name;
    size_t imageBytes, templateBytes;
    int32_t result;
  } cases[] = {
      {"template of 10,000 bytes", 64 * 64, 10000, kEngineBadValue},
      {"template one byte short", 64 * 64, kEngineTemplateMaxBytes - 1, kEngineBadValue},
      {"image span short", 64 * 64 - 1, kEngineTemplateMaxBytes, kEngineBadValue},
  };
  for (const auto& c : cases) {
    Bytes pixels(image.begin(), image.begin() + c.imageBytes);
    Bytes tpl(c.templateBytes, 0xEE);
    int32_t size = -77;
    EXPECT_EQ(EngineEnhanceImage(64, 64, pixels, 500, tpl, &size, nullptr), c.result) << c.name;
    EXPECT_EQ(pixels, Bytes(image.begin(), image.begin() + c.imageBytes)) << c.name;
    EXPECT_EQ(tpl, Bytes(c.templateBytes, 0xEE)) << c.name;
    EXPECT_EQ(size, -77) << c.name;
  }
}

TEST(EnhanceImage, CFormChecksItsPointers) {
  Bytes image = Grey(64, 64);
  auto tpl = std::make_unique<EngineTemplate>();
  int32_t size = -77;
  EXPECT_EQ(CXEnhanceImage(64, 64, image.data(), 500, tpl.get(), &size, nullptr), kEngineNoContext);
  StartedEngine engine;
  EXPECT_EQ(CXEnhanceImage(64, 64, nullptr, 500, tpl.get(), &size, nullptr), kEngineNullArgument);
  EXPECT_EQ(CXEnhanceImage(64, 64, image.data(), 500, nullptr, &size, nullptr), kEngineNullArgument);
  EXPECT_EQ(CXEnhanceImage(64, 64, image.data(), 500, tpl.get(), nullptr, nullptr), kEngineNullArgument);
  EXPECT_EQ(size, -77);
  EXPECT_EQ(CXEnhanceImage(64, 64, nullptr, 49, tpl.get(), &size, nullptr), kEngineBadResolution);
  EXPECT_EQ(CXEnhanceImage(64, 64, image.data(), 500, tpl.get(), &size, nullptr), kEngineWeakForeground);
  EXPECT_GT(size, 0);
  ContextPtr own = NewContext();
  ASSERT_EQ(EngineSetParameter(11000, 1, own.get()), 0);
  EXPECT_EQ(CXEnhanceImage(64, 64, image.data(), 500, tpl.get(), &size, own.get()), 255);
}

TEST(EnhanceImage, EachFailedAllocationGivesOutOfMemoryAndWritesNothing) {
  StartedEngine engine;
  ASSERT_EQ(EngineSetParameter(10036, 1, nullptr), 0);  // the dilation's scratch memory joins the run
  Call clean{Grey(50, 60)};
  const int64_t before = testing::AllocationsMade();
  const int32_t cleanResult = Enhance(clean, 50, 60, 400);
  ASSERT_TRUE(cleanResult == 0 || cleanResult == kEngineWeakForeground) << cleanResult;
  const int64_t allocations = testing::AllocationsMade() - before;
  ASSERT_GE(allocations, 6);  // S, features, A, B, C, two block maps, dilation scratch
  for (int64_t n = 1; n <= allocations; ++n) {
    Call call{Grey(50, 60)};
    testing::FailNthAllocation(n);
    EXPECT_EQ(Enhance(call, 50, 60, 400), kEngineOutOfMemory) << "allocation " << n;
    testing::FailNthAllocation(0);
    EXPECT_EQ(call.image, Grey(50, 60)) << "allocation " << n;
    EXPECT_EQ(call.tpl, Bytes(kEngineTemplateMaxBytes, 0xEE)) << "allocation " << n;
    EXPECT_EQ(call.size, -77) << "allocation " << n;
  }
  EXPECT_EQ(EngineTerminate(), 0) << "the count is unchanged";
  EXPECT_EQ(EngineInit(), 0);
}

TEST(EnhanceImage, AGlobalContextInUseOutlivesTheLastStop) {
  ASSERT_EQ(EngineInit(), 0);
  EnginePassTable passes = EngineDefaultPasses();
  passes.majority3 = [](const RowView&) { EXPECT_EQ(EngineTerminate(), 0); };
  Call call{Grey(64, 64)};
  EXPECT_EQ(Enhance(call, 64, 64, 500, nullptr, passes), kEngineWeakForeground);
  EXPECT_EQ(EngineTerminate(), kEngineNoContext);
}

}  // namespace
}  // namespace sarn::engine
