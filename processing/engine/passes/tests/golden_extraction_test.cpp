// Guards the extraction's exact results: the processed image, the template bytes, the minutiae and the
// singular points of seeded synthetic fingers must hash to the values recorded when they were checked. Any
// change to how a pass computes its figures (speed work included) has to keep every hash.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <vector>

#include "engine/EngineContext.h"
#include "engine/EngineLifecycle.h"
#include "engine/EnginePassFunctions.h"
#include "engine/EngineTemplate.h"
#include "engine/EnhanceImage.h"
#include "fpgen/fpgen.h"

namespace sarn::engine {
namespace {

// 64-bit FNV-1a, fed byte by byte; integers go in little-endian so the hash does not depend on the host.
class Fnv1a {
 public:
  void Byte(std::uint8_t b) {
    hash_ ^= b;
    hash_ *= 0x100000001b3ULL;
  }
  void Bytes(const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) Byte(data[i]);
  }
  void Int(std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<std::uint8_t>(u >> shift));
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

struct Features {
  MinutiaList minutiae;
  SingularPointList singular;
};

Features* gFeatures = nullptr;

// The default passes, with copies of the final minutiae and singular points taken on the way.
EnginePassTable CapturingPasses() {
  EnginePassTable passes = EngineDefaultPasses();
  passes.locateSingularPoints = [](const RowImage& field, SingularPointList& blocks, SingularPointList& points) {
    EngineDefaultPasses().locateSingularPoints(field, blocks, points);
    gFeatures->singular = points;
  };
  passes.compactMinutiae = [](MinutiaList& minutiae) {
    EngineDefaultPasses().compactMinutiae(minutiae);
    gFeatures->minutiae = minutiae;
  };
  return passes;
}

struct Hashes {
  std::uint64_t input = 0;  // the rendered finger: tells a generator change from an engine change
  std::uint64_t image = 0;
  std::uint64_t tpl = 0;
  std::uint64_t features = 0;
};

std::uint64_t HashFeatures(const Features& f, std::int32_t result, std::int32_t size) {
  Fnv1a h;
  h.Int(result);
  h.Int(size);
  h.Int(f.minutiae.Count());
  for (std::int32_t i = 0; i < f.minutiae.Count(); ++i) {
    const EngineMinutia m = f.minutiae.Get(i);
    for (const std::int32_t v : {m.x, m.y, m.direction, m.type, m.quality}) h.Int(v);
  }
  h.Int(f.singular.Count());
  for (std::int32_t i = 0; i < f.singular.Count(); ++i) {
    const EngineSingularPoint p = f.singular.Get(i);
    for (const std::int32_t v : {p.x, p.y, p.direction, p.type}) h.Int(v);
  }
  return h.value();
}

using ContextChange = std::function<void(EngineContext&)>;

Hashes Extract(std::uint64_t seed, int width, int height, bool clean, const ContextChange& change) {
  const fpgen::Finger finger = fpgen::Finger::Make(seed);  // the impression reads its finger's ridge model
  fpgen::ImpressionRequest request;
  request.width = width;
  request.height = height;
  request.variation.clean = clean;
  auto rendered = finger.Render(request);
  EXPECT_TRUE(rendered.ok());
  if (!rendered.ok()) return {};
  std::vector<std::uint8_t> image = rendered.value().image().pixels;
  Fnv1a inputHash;
  inputHash.Bytes(image.data(), image.size());

  EngineInit();
  EngineContext* ctx = EngineCreateContext();
  EXPECT_NE(ctx, nullptr);
  if (change) change(*ctx);
  Features features;
  gFeatures = &features;
  std::vector<std::uint8_t> out(kEngineTemplateMaxBytes);
  std::int32_t size = 0;
  const std::int32_t result = EngineEnhanceImageWith(CapturingPasses(), width, height, image, 500, out, &size, ctx);
  gFeatures = nullptr;
  EngineFreeContext(ctx);
  EngineTerminate();

  Hashes hashes;
  hashes.input = inputHash.value();
  Fnv1a imageHash;
  imageHash.Bytes(image.data(), image.size());
  hashes.image = imageHash.value();
  Fnv1a tplHash;
  tplHash.Bytes(out.data(), size > 0 ? static_cast<std::size_t>(size) : 0);
  hashes.tpl = tplHash.value();
  hashes.features = HashFeatures(features, result, size);
  return hashes;
}

struct GoldenCase {
  const char* name;
  std::uint64_t seed;
  int width;
  int height;
  bool clean;
  ContextChange change;
  Hashes expected;
};

const GoldenCase kCases[] = {
    {"seed 3", 3, 320, 480, false, nullptr,
     {0xbe5f960f740afa5cULL, 0xf38c06cd90bffb1dULL, 0x237ba3de57484edaULL, 0x0a3012d6711acad8ULL}},
    {"seed 3 clean", 3, 320, 480, true, nullptr,
     {0xb2860f4d534c3855ULL, 0x7aa0055c4effb313ULL, 0xb0a06ea7af39d354ULL, 0x94d8c8782076b0e8ULL}},
    {"seed 7", 7, 320, 480, false, nullptr,
     {0x8bbb19296ce43437ULL, 0xe50f5531a4bf2ba6ULL, 0x24fd502c13c26d0eULL, 0x9116b55431e59b40ULL}},
    {"seed 7 clean", 7, 320, 480, true, nullptr,
     {0x00c39e7baf51cd8cULL, 0xf7be66656eb8e47bULL, 0x64ca772e3a143698ULL, 0xe2fe80f81a49bbedULL}},
    {"seed 11", 11, 320, 480, false, nullptr,
     {0x57ae24bd05d5afd6ULL, 0x18bb17246fefdecdULL, 0x1e1073420938a97eULL, 0xab142a6cc9b27796ULL}},
    {"seed 11 clean", 11, 320, 480, true, nullptr,
     {0xc48bdb0b046c3b86ULL, 0x63b865913c7f6881ULL, 0xde3e487299fd55b8ULL, 0x4fbaa1fce6faa1f2ULL}},
    {"seed 19", 19, 320, 480, false, nullptr,
     {0x523584d92c170ce2ULL, 0x121c03894169564bULL, 0xece4c0f3db01fdf1ULL, 0x3a47b656126046eeULL}},
    {"seed 19 clean", 19, 320, 480, true, nullptr,
     {0x1077ac568bcb67d0ULL, 0x47304614920e2f50ULL, 0xaba6b77f5d0550f9ULL, 0x0af4e1a6c6881b66ULL}},
    {"seed 7 at 500 x 500", 7, 500, 500, false, nullptr,
     {0x81b40556f8924703ULL, 0xe4cfad23c4f3fe88ULL, 0xbc50d91eedbfa96bULL, 0xfb8fb13669938240ULL}},
    {"seed 7 clean at 500 x 500", 7, 500, 500, true, nullptr,
     {0xb51601e7038e58d6ULL, 0xe759773f54384f77ULL, 0x3332a46212706030ULL, 0xff5a2475e3cbd783ULL}},
    // The settings that take the passes' other paths.
    {"seed 11 squared differences", 11, 320, 480, false, [](EngineContext& c) { c.squaredDifferences = 1; },
     {0x57ae24bd05d5afd6ULL, 0x35ee42a0ad24d449ULL, 0xb806b145a1bfd3ffULL, 0x62059d3359c1306dULL}},
    {"seed 11 weakness radius 8", 11, 320, 480, false, [](EngineContext& c) { c.weaknessRadius = 8; },
     {0x57ae24bd05d5afd6ULL, 0xb6cb67cfb7606afcULL, 0x217c6cc8b7bcff0eULL, 0x66919e99ab861593ULL}},
    {"seed 19 one-mean binarisation", 19, 320, 480, false, [](EngineContext& c) { c.twoMeanBinarize = 0; },
     {0x523584d92c170ce2ULL, 0xf4a2f6488514ea4bULL, 0x7d7f4a85f82bf726ULL, 0xa277f355348113f4ULL}},
    {"seed 3 extra smoothing, mask dilated and filled", 3, 320, 480, false,
     [](EngineContext& c) {
       c.extraSmoothing = 1;
       c.dilateMask = 1;
       c.fillMaskHoles = 1;
     },
     {0xbe5f960f740afa5cULL, 0x0be212e65ce7c264ULL, 0xfa77b2b38842dc4cULL, 0xcb1be85cf3ed1d64ULL}},
    {"seed 7 levels from base 2", 7, 320, 480, false, [](EngineContext& c) { c.levelBase = 2; },
     {0x8bbb19296ce43437ULL, 0xa3ab0c00f6aa9b0bULL, 0x0a05a979d8a86120ULL, 0x2774e88f8743d763ULL}},
};

// One test per case, so that the cases can run side by side.
class GoldenExtraction : public ::testing::TestWithParam<std::size_t> {};

TEST_P(GoldenExtraction, KeepsItsRecordedHashes) {
  const GoldenCase& c = kCases[GetParam()];
  SCOPED_TRACE(c.name);
  const Hashes got = Extract(c.seed, c.width, c.height, c.clean, c.change);
  EXPECT_EQ(got.input, c.expected.input) << "the generator renders this finger differently now";
  EXPECT_EQ(got.image, c.expected.image);
  EXPECT_EQ(got.tpl, c.expected.tpl);
  EXPECT_EQ(got.features, c.expected.features);
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenExtraction, ::testing::Range<std::size_t>(0, std::size(kCases)));

}  // namespace
}  // namespace sarn::engine
