// The detector and matcher on generated fingers, against the generator's truth.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "DetectorFixtures.h"
#include "fpgen/fpgen.h"
#include "fpgen/truth_matching.h"
#include "nbis/nbis.h"

namespace sarn::nbis::testing {
namespace {

constexpr uint64_t kFingerSeed = 0x5A4E000011ULL;
// A detection lies on a true minutia within this many pixels.
constexpr double kOnTruthPx = 8.0;

struct FreeList {
  void operator()(xyt_struct* p) const { std::free(p); }
};
using XytList = std::unique_ptr<xyt_struct, FreeList>;

// The matcher list of a detection: reliable minutiae, ISO angles (counter-clockwise from +x as seen), y down.
XytList ToList(const DetectorRun& run) {
  auto loaded = std::make_unique<xytq_struct>();
  for (int i = 0; i < run.minutiae->num && loaded->nrows < MAX_FILE_MINUTIAE; ++i) {
    const MINUTIA* m = run.minutiae->list[i];
    if (m->reliability < 0.25) continue;
    int row = loaded->nrows++;
    loaded->xcol[row] = m->x;
    loaded->ycol[row] = m->y;
    loaded->thetacol[row] = int(std::lround(90.0 - m->direction * 11.25));
    loaded->qualitycol[row] = int(std::lround(m->reliability * 100));
  }
  return XytList(bz_prune(loaded.get(), 0));
}

fpgen::GreyImage Render(const fpgen::Finger& finger, int impression, bool clean) {
  fpgen::ImpressionRequest request;
  request.impression = impression;
  request.variation.clean = clean;
  return finger.Render(request).value().image();
}

class GeneratedFinger : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { finger_ = new fpgen::Finger(fpgen::Finger::Make(kFingerSeed)); }
  static void TearDownTestSuite() {
    delete finger_;
    finger_ = nullptr;
  }
  static fpgen::Finger* finger_;
};

fpgen::Finger* GeneratedFinger::finger_ = nullptr;

TEST_F(GeneratedFinger, DetectionsLieOnTheTrueMinutiae) {
  fpgen::ImpressionRequest request;
  request.impression = 1;
  fpgen::Impression impression = std::move(finger_->Render(request).value());
  fpgen::GreyImage image = impression.image();
  auto run = Detect(image);
  ASSERT_EQ(run->result, 0);
  const auto& truth = impression.truth().minutiae;
  int reliable = 0, onTruth = 0, rightType = 0;
  for (int i = 0; i < run->minutiae->num; ++i) {
    const MINUTIA* m = run->minutiae->list[i];
    if (m->reliability < 0.25) continue;
    ++reliable;
    const fpgen::TruthMinutia* t = fpgen::NearestTruth(truth, m->x, m->y, kOnTruthPx);
    if (!t) continue;
    ++onTruth;
    rightType += (m->type == NBIS_RIDGE_ENDING) == (t->type == fpgen::MinutiaType::Ending);
  }
  const MINUTIAE& detected = *run->minutiae;
  const auto pointAt = [&](int i) { return fpgen::PointXY{double(detected.list[i]->x), double(detected.list[i]->y)}; };
  int found = 0;
  for (const auto& t : truth) found += fpgen::NearestDetected(detected.num, pointAt, t, kOnTruthPx) >= 0;
  ASSERT_GE(reliable, 20);
  EXPECT_GE(onTruth, reliable * 9 / 10) << "of " << reliable;
  EXPECT_GE(rightType, onTruth * 8 / 10) << "of " << onTruth;
  EXPECT_GE(found, int(truth.size()) * 7 / 10) << "of " << truth.size();
}

TEST_F(GeneratedFinger, TheBinaryFormScoresAsAMatchAgainstTheGreyOne) {
  fpgen::GreyImage grey = Render(*finger_, 0, false), binary = Render(*finger_, 0, true);
  auto greyRun = Detect(grey), binaryRun = Detect(binary);
  ASSERT_EQ(greyRun->result, 0);
  ASSERT_EQ(binaryRun->result, 0);
  XytList a = ToList(*greyRun), b = ToList(*binaryRun);
  ASSERT_TRUE(a && b);
  int length = bozorth_probe_init(a.get());
  EXPECT_GE(bz_match_score(length, a.get(), b.get()), 35);
}

TEST_F(GeneratedFinger, TwoImpressionsMatchAndAnotherFingerDoesNot) {
  fpgen::GreyImage first = Render(*finger_, 0, false), second = Render(*finger_, 2, false);
  fpgen::Finger other = fpgen::Finger::Make(kFingerSeed + 1);
  fpgen::GreyImage stranger = Render(other, 0, false);
  auto r1 = Detect(first), r2 = Detect(second), r3 = Detect(stranger);
  XytList a = ToList(*r1), b = ToList(*r2), c = ToList(*r3);
  ASSERT_TRUE(a && b && c);
  int length = bozorth_probe_init(a.get());
  EXPECT_GE(bz_match_score(length, a.get(), b.get()), 35);
  EXPECT_LT(bz_match_score(length, a.get(), c.get()), 25);
}

}  // namespace
}  // namespace sarn::nbis::testing
