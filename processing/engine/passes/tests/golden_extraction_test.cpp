// Guards the extraction's exact results: the processed image, the template bytes, the minutiae and the
// singular points of seeded synthetic fingers must hash to the values recorded when they were checked. Any
// change to how a pass computes its figures (speed work included) has to keep every hash.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <vector>

#include "FeatureCapture.h"
#include "engine/EngineContext.h"
#include "engine/EngineLifecycle.h"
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

using Features = testing::FeatureCapture;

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
  std::vector<std::uint8_t> out(kEngineTemplateMaxBytes);
  std::int32_t size = 0;
  const std::int32_t result =
      EngineEnhanceImageWith(EngineDefaultPasses(), width, height, image, 500, out, &size, ctx, &features);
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
     {0x50a829dfc729bd11ULL, 0xfa9079f6507f60e4ULL, 0x62dcb5628527e1c8ULL, 0xd508d9b2945c24b4ULL}},
    {"seed 3 clean", 3, 320, 480, true, nullptr,
     {0xf869a793db8da3cfULL, 0x7d0c17f2356fc5e0ULL, 0x91eed99e920326f6ULL, 0xc44d9f2165815ca9ULL}},
    {"seed 7", 7, 320, 480, false, nullptr,
     {0x682040e28e4a1823ULL, 0x6b9d84425f370fd8ULL, 0x4656185cfd058636ULL, 0xeb0c11602e623342ULL}},
    {"seed 7 clean", 7, 320, 480, true, nullptr,
     {0xc2c2c6431b59f101ULL, 0xa1ae730933c8c754ULL, 0xee3132b656ec7c30ULL, 0x8bf70234554faa50ULL}},
    {"seed 11", 11, 320, 480, false, nullptr,
     {0xcc160653ae49282fULL, 0x9a769f2c5a14f218ULL, 0xa463b1a2cbc86188ULL, 0xf9f27326bed6dbf1ULL}},
    {"seed 11 clean", 11, 320, 480, true, nullptr,
     {0x7c604a94e2a9f873ULL, 0x3c3bc38e35be2022ULL, 0x82f744fac02eaa38ULL, 0xe8027eacbf620a89ULL}},
    {"seed 19", 19, 320, 480, false, nullptr,
     {0x70f180632beb81d0ULL, 0xad2a8e4d87033d06ULL, 0xe225b5ec583348a5ULL, 0xc41bdd8b5fa9098fULL}},
    {"seed 19 clean", 19, 320, 480, true, nullptr,
     {0x68b9dd2a9b639b92ULL, 0xe9885494aa474ba6ULL, 0x1b926cdbd07eededULL, 0xfe2cd3a5f7e94175ULL}},
    {"seed 7 at 500 x 500", 7, 500, 500, false, nullptr,
     {0x0f110e5f7041daeeULL, 0x3eb1ec72646622d9ULL, 0x8c1c6a1fe78cfaf6ULL, 0xfe87dcd34bdf76c3ULL}},
    {"seed 7 clean at 500 x 500", 7, 500, 500, true, nullptr,
     {0x1c6380efb650a8c1ULL, 0xbb3418df15904603ULL, 0xb28cf1a0a3632df1ULL, 0x1c36a3a3d50750dbULL}},
    // The settings that take the passes' other paths.
    {"seed 11 squared differences", 11, 320, 480, false, [](EngineContext& c) { c.squaredDifferences = 1; },
     {0xcc160653ae49282fULL, 0xcc58bb7cb895fd5cULL, 0x25efe313ad4bc904ULL, 0xe48e040b66923e44ULL}},
    {"seed 11 weakness radius 8", 11, 320, 480, false, [](EngineContext& c) { c.weaknessRadius = 8; },
     {0xcc160653ae49282fULL, 0xacd44111adebd392ULL, 0xa463b1a2cbc86188ULL, 0xf9f27326bed6dbf1ULL}},
    {"seed 19 one-mean binarisation", 19, 320, 480, false, [](EngineContext& c) { c.twoMeanBinarize = 0; },
     {0x70f180632beb81d0ULL, 0x02d19d88ac809b44ULL, 0x9a57989dbd907a54ULL, 0xded55e912edbf04fULL}},
    {"seed 3 extra smoothing, mask dilated and filled", 3, 320, 480, false,
     [](EngineContext& c) {
       c.extraSmoothing = 1;
       c.dilateMask = 1;
       c.fillMaskHoles = 1;
     },
     {0x50a829dfc729bd11ULL, 0x51a59b98df59b9caULL, 0xdded4d962c618e50ULL, 0xff1fec1c39d1f27cULL}},
    {"seed 7 levels from base 2", 7, 320, 480, false, [](EngineContext& c) { c.levelBase = 2; },
     {0x682040e28e4a1823ULL, 0x87882ad0c0771a11ULL, 0xb9e7df7187b5f739ULL, 0xcc1c4397307c7039ULL}},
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
