// Same arguments, same bytes, whatever was rendered before.
#include <gtest/gtest.h>

#include "fpgen/fpgen.h"

namespace fpgen {
namespace {

TEST(Determinism, SameSeedSameFingerAndImpressionWhateverCameBefore) {
  const Finger first = Finger::Make(7);
  const auto alone = first.Render({2, 320, 480, {}});
  const Finger second = Finger::Make(7);
  ASSERT_TRUE(second.Render({0, 320, 480, {}}).ok());
  ASSERT_TRUE(second.Render({1, 200, 300, {}}).ok());
  const auto after = second.Render({2, 320, 480, {}});
  ASSERT_TRUE(alone.ok() && after.ok());
  EXPECT_EQ(first.master().pixels, second.master().pixels);
  EXPECT_EQ(alone.value().image().pixels, after.value().image().pixels);
  EXPECT_EQ(WriteTruthText(alone.value().truth()), WriteTruthText(after.value().truth()));
}

std::uint64_t Fingerprint(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a
  for (std::uint8_t b : bytes) hash = (hash ^ b) * 1099511628211ULL;
  return hash;
}

TEST(Determinism, OutputIsFixedAcrossBuildsAndMachines) {
  // Normal, debug and sanitizer builds, with or without AVX2, give these bytes; a change of the generator that
  // changes them changes every stored fixture, so it must be meant.
  const Finger finger = Finger::Make(7);
  const auto impression = finger.Render({2, 320, 480, {}});
  ASSERT_TRUE(impression.ok());
  EXPECT_EQ(Fingerprint(finger.master().pixels), 0x3C48FCC478988210ULL);
  EXPECT_EQ(Fingerprint(impression.value().image().pixels), 0x0F57E27456AFC8C9ULL);
}

TEST(Determinism, SeedsClassesAndImpressionsDiffer) {
  const Finger a = Finger::Make(1), b = Finger::Make(2);
  EXPECT_NE(a.master().pixels, b.master().pixels);
  EXPECT_NE(a.Render({0, 320, 480, {}}).value().image().pixels, a.Render({1, 320, 480, {}}).value().image().pixels);
  const Finger whorl = Finger::Make(1, FingerClass::Whorl);
  EXPECT_EQ(whorl.fingerClass(), FingerClass::Whorl);
  EXPECT_EQ(whorl.MasterTruth().cores.size(), 2u);
}

TEST(Determinism, AGivenVariationChangesNoOther) {
  const Finger finger = Finger::Make(11);
  ImpressionRequest plain{4, 320, 480, {}};
  ImpressionRequest noisier = plain;
  noisier.variation.noise = 20.0;
  const auto a = finger.Render(plain), b = finger.Render(noisier);
  ASSERT_TRUE(a.ok() && b.ok());
  const ImpressionParameters& p = a.value().parameters();
  const ImpressionParameters& q = b.value().parameters();
  EXPECT_EQ(q.noise, 20.0);
  EXPECT_EQ(p.dx, q.dx);
  EXPECT_EQ(p.rotation, q.rotation);
  EXPECT_EQ(p.pressure, q.pressure);
  EXPECT_EQ(p.contact, q.contact);
  EXPECT_EQ(WriteTruthText(a.value().truth()), WriteTruthText(b.value().truth()));
}

TEST(Determinism, FirstImpressionIsCentredFullAndMild) {
  const auto impression = Finger::Make(3).Render({0, 320, 480, {}});
  ASSERT_TRUE(impression.ok());
  const ImpressionParameters& p = impression.value().parameters();
  EXPECT_EQ(p.dx, 0.0);
  EXPECT_EQ(p.dy, 0.0);
  EXPECT_EQ(p.rotation, 0.0);
  EXPECT_EQ(p.contact, 1.0);
  EXPECT_LE(p.noise, 4.0);
}

struct BadRequest {
  ImpressionRequest request;
  const char* option;
};

TEST(Requests, OutOfRangeValuesAreRefusedNamingTheOption) {
  auto with = [](auto change) {
    ImpressionRequest r;
    change(r);
    return r;
  };
  const BadRequest cases[] = {
      {with([](auto& r) { r.impression = -1; }), "--impression"},
      {with([](auto& r) { r.width = 63; }), "--width"},
      {with([](auto& r) { r.height = 2001; }), "--height"},
      {with([](auto& r) { r.variation.rotation = 181; }), "--rotation"},
      {with([](auto& r) { r.variation.pressure = -1.5; }), "--pressure"},
      {with([](auto& r) { r.variation.contact = 0.1; }), "--contact"},
      {with([](auto& r) { r.variation.noise = 51; }), "--noise"},
      {with([](auto& r) { r.variation.distortion = 2.5; }), "--distortion"},
  };
  const Finger finger = Finger::Make(1);
  for (const auto& c : cases) {
    const auto result = finger.Render(c.request);
    ASSERT_FALSE(result.ok()) << c.option;
    EXPECT_EQ(result.error().subject, c.option);
  }
  EXPECT_TRUE(finger.Render(with([](auto& r) { r.width = 64; r.height = 2000; })).ok());
}

}  // namespace
}  // namespace fpgen
