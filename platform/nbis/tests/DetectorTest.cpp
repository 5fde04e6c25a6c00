#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "DetectorFixtures.h"
#include "fpgen/patterns.h"
#include "nbis/nbis.h"

namespace sarn::nbis::testing {
namespace {

using namespace fpgen::patterns;

int CircularDistance(int a, int b, int steps) {
  int d = std::abs(a - b) % steps;
  return std::min(d, steps - d);
}

TEST(Detector, UniformGreyHasNoMinutiaeAndNoForeground) {
  std::vector<uint8_t> grey(200 * 240, 128);
  auto run = Detect(grey, 200, 240);
  ASSERT_EQ(run->result, 0);
  EXPECT_EQ(run->minutiae->num, 0);
  ASSERT_EQ(run->mapW, 25);
  ASSERT_EQ(run->mapH, 30);
  for (int i = 0; i < run->mapW * run->mapH; ++i) {
    EXPECT_EQ(run->LowContrast()[i], 1);
    EXPECT_EQ(run->Quality()[i], 0);
    EXPECT_EQ(run->Direction()[i], -1);
  }
  EXPECT_EQ(run->bw, 200);
  EXPECT_EQ(run->bh, 240);
  EXPECT_EQ(run->bd, 8);
  for (int i = 0; i < 200 * 240; ++i) ASSERT_EQ(run->binary[i], 255);
}

// Ridge orientation of the patterns (degrees from +x towards +y) as a flow code: clockwise from up, 16 steps.
int FlowCode(double orientationDegrees) {
  double clockwiseFromUp = std::fmod(orientationDegrees + 90.0, 180.0);
  return int(std::lround(clockwiseFromUp / 11.25)) % 16;
}

class StraightRidges : public ::testing::TestWithParam<double> {};

TEST_P(StraightRidges, DirectionMapFollowsTheRidgesAndTheInteriorIsClean) {
  const double orientation = GetParam();
  Image image = Stripes(208, 240, orientation, 9.0);
  auto run = Detect(image);
  ASSERT_EQ(run->result, 0);
  const int expected = FlowCode(orientation);
  for (int by = 4; by < run->mapH - 4; ++by)
    for (int bx = 4; bx < run->mapW - 4; ++bx) {
      int i = by * run->mapW + bx;
      ASSERT_GE(run->Direction()[i], 0);
      EXPECT_LE(CircularDistance(run->Direction()[i], expected, 16), 1) << bx << "," << by;
      EXPECT_EQ(run->Quality()[i], 4) << bx << "," << by;
    }
  for (int i = 0; i < run->minutiae->num; ++i) {
    const MINUTIA* m = run->minutiae->list[i];
    bool interior = m->x >= 32 && m->y >= 32 && m->x < 208 - 32 && m->y < 240 - 32;
    EXPECT_FALSE(interior && m->reliability > 0.25) << m->x << "," << m->y;
  }
}

INSTANTIATE_TEST_SUITE_P(Orientations, StraightRidges, ::testing::Values(0.0, 30.0, 45.0, 90.0, 112.5, 160.0));

struct PlantedCase {
  MinutiaType type;
  double turnDegrees;  // clockwise on screen
  int expectedDirection;
};

class PlantedMinutia : public ::testing::TestWithParam<PlantedCase> {};

TEST_P(PlantedMinutia, IsFoundInPlaceWithTypeAndDirection) {
  const PlantedCase c = GetParam();
  // Horizontal ridges; the polarity that makes the minutia point to +x (ISO angle 0).
  PlantedPattern pattern;
  for (int polarity : {1, -1}) {
    pattern = Minutiae(176, 176, 0.0, 9.0, {{88, 88, c.type, polarity}});
    if (std::fabs(pattern.minutiae[0].angleDegrees) < 1.0) break;
  }
  ASSERT_LT(std::fabs(pattern.minutiae[0].angleDegrees), 1.0);
  Image image = Rotate(pattern.image, c.turnDegrees, 88, 88, 128);
  Vector2 at = RotatePoint({pattern.minutiae[0].x, pattern.minutiae[0].y}, c.turnDegrees, 88, 88);
  auto run = Detect(image);
  ASSERT_EQ(run->result, 0);
  const MINUTIA* found = nullptr;
  for (int i = 0; i < run->minutiae->num; ++i) {
    const MINUTIA* m = run->minutiae->list[i];
    if (std::hypot(m->x - at.x, m->y - at.y) <= 4.0) found = m;
  }
  ASSERT_NE(found, nullptr) << "no minutia near " << at.x << "," << at.y;
  EXPECT_EQ(found->type, c.type == MinutiaType::Ending ? NBIS_RIDGE_ENDING : NBIS_BIFURCATION);
  EXPECT_LE(CircularDistance(found->direction, c.expectedDirection, 32), 1) << found->direction;
  EXPECT_EQ(found->ex, found->x);
  EXPECT_EQ(found->ey, found->y);
  EXPECT_EQ(found->nbrs, nullptr);
  EXPECT_EQ(found->ridge_counts, nullptr);
  EXPECT_EQ(found->num_nbrs, 0);
  EXPECT_GE(found->reliability, 0.5);
  EXPECT_LE(found->reliability, 0.99);
}

INSTANTIATE_TEST_SUITE_P(EndingAndBifurcation, PlantedMinutia,
                         ::testing::Values(PlantedCase{MinutiaType::Ending, 0, 8},
                                           PlantedCase{MinutiaType::Bifurcation, 0, 8},
                                           PlantedCase{MinutiaType::Ending, 90, 16},
                                           PlantedCase{MinutiaType::Bifurcation, 90, 16},
                                           PlantedCase{MinutiaType::Ending, 45, 12},
                                           PlantedCase{MinutiaType::Bifurcation, -60, 3}));

TEST(Detector, ListsMinutiaeTopToBottomThenLeftToRight) {
  std::vector<MinutiaRequest> requests;
  for (int y = 50; y < 300; y += 50)
    for (int x = 50; x < 250; x += 50)
      requests.push_back({double(x), double(y), (x + y) % 100 ? MinutiaType::Ending : MinutiaType::Bifurcation, 1});
  PlantedPattern pattern = Minutiae(300, 350, 20.0, 9.0, requests);
  auto run = Detect(pattern.image);
  ASSERT_EQ(run->result, 0);
  ASSERT_GE(run->minutiae->num, 10);
  for (int i = 1; i < run->minutiae->num; ++i) {
    const MINUTIA* a = run->minutiae->list[i - 1];
    const MINUTIA* b = run->minutiae->list[i];
    EXPECT_TRUE(a->y < b->y || (a->y == b->y && a->x < b->x));
  }
}

// ---- refusals ----

void ExpectAllOutputsEmpty(const DetectorRun& run) {
  EXPECT_EQ(run.minutiae, nullptr);
  for (int* m : run.maps) EXPECT_EQ(m, nullptr);
  EXPECT_EQ(run.binary, nullptr);
  EXPECT_EQ(run.mapW, 0);
  EXPECT_EQ(run.mapH, 0);
  EXPECT_EQ(run.bw, 0);
  EXPECT_EQ(run.bh, 0);
  EXPECT_EQ(run.bd, 0);
}

struct BadCall {
  const char* name;
  int width;
  int height;
  int depth;
  double ippmm;
  int expected;
};

class DetectorRefuses : public ::testing::TestWithParam<BadCall> {};

TEST_P(DetectorRefuses, WithEveryOutputEmpty) {
  const BadCall c = GetParam();
  std::vector<uint8_t> pixels(size_t(std::max(c.width, 1)) * std::max(c.height, 1), 100);
  auto run = Detect(pixels, c.width, c.height, c.depth, c.ippmm);
  EXPECT_EQ(run->result, c.expected);
  ExpectAllOutputsEmpty(*run);
}

INSTANTIATE_TEST_SUITE_P(
    BadInput, DetectorRefuses,
    ::testing::Values(BadCall{"depth16", 100, 100, 16, kPixelsPerMm, NBIS_MINUTIAE_BAD_DEPTH},
                      BadCall{"depth1", 100, 100, 1, kPixelsPerMm, NBIS_MINUTIAE_BAD_DEPTH},
                      BadCall{"width23", 23, 100, 8, kPixelsPerMm, NBIS_MINUTIAE_BAD_ARGUMENT},
                      BadCall{"height2049", 30, 2049, 8, kPixelsPerMm, NBIS_MINUTIAE_BAD_ARGUMENT},
                      BadCall{"ippmm0", 100, 100, 8, 0.0, NBIS_MINUTIAE_BAD_ARGUMENT},
                      BadCall{"ippmmNegative", 100, 100, 8, -19.7, NBIS_MINUTIAE_BAD_ARGUMENT},
                      BadCall{"ippmmNaN", 100, 100, 8, std::nan(""), NBIS_MINUTIAE_BAD_ARGUMENT},
                      BadCall{"ippmmInfinite", 100, 100, 8, HUGE_VAL, NBIS_MINUTIAE_BAD_ARGUMENT}),
    [](const ::testing::TestParamInfo<BadCall>& info) { return std::string(info.param.name); });

TEST(Detector, RefusesMissingPointersAndLeavesTheOthersEmpty) {
  std::vector<uint8_t> pixels(64 * 64, 100);
  for (int missing = 0; missing < 15; ++missing) {
    DetectorRun run;
    void* slots[15] = {&run.minutiae, &run.maps[0], &run.maps[1], &run.maps[2], &run.maps[3],
                       &run.maps[4], &run.mapW,    &run.mapH,    &run.binary,  &run.bw,
                       &run.bh,      &run.bd,      pixels.data(), &lfsparms_V2, nullptr};
    if (missing == 14) break;
    slots[missing] = nullptr;
    run.result = get_minutiae(static_cast<MINUTIAE**>(slots[0]), static_cast<int**>(slots[1]),
                              static_cast<int**>(slots[2]), static_cast<int**>(slots[3]),
                              static_cast<int**>(slots[4]), static_cast<int**>(slots[5]),
                              static_cast<int*>(slots[6]), static_cast<int*>(slots[7]),
                              static_cast<unsigned char**>(slots[8]), static_cast<int*>(slots[9]),
                              static_cast<int*>(slots[10]), static_cast<int*>(slots[11]),
                              static_cast<unsigned char*>(slots[12]), 64, 64, 8, kPixelsPerMm,
                              static_cast<const LFSPARMS*>(slots[13]));
    EXPECT_EQ(run.result, NBIS_MINUTIAE_BAD_ARGUMENT) << "missing " << missing;
    ExpectAllOutputsEmpty(run);
  }
}

TEST(Detector, LeavesTheCallersPixelsAlone) {
  Image image = Core(200, 220, 100, 110, 9.0);
  std::vector<uint8_t> before = image.pixels;
  auto run = Detect(image);
  ASSERT_EQ(run->result, 0);
  EXPECT_EQ(image.pixels, before);
}

TEST(Detector, FreeMinutiaeTakesNull) { free_minutiae(nullptr); }

TEST(Detector, TakesTheLargestAndSmallestSizes) {
  for (auto [w, h] : {std::pair{2048, 2048}, std::pair{24, 24}, std::pair{24, 2048}}) {
    Image image = Stripes(w, h, 30.0, 9.0);
    auto run = Detect(image);
    EXPECT_EQ(run->result, 0) << w << "x" << h;
    EXPECT_EQ(run->mapW, (w + 7) / 8);
    EXPECT_EQ(run->mapH, (h + 7) / 8);
  }
}

}  // namespace
}  // namespace sarn::nbis::testing
