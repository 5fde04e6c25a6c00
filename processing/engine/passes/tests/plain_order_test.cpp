// The skeleton and minutia passes skip pixels that cannot matter, test candidates in bands and search neighbours
// through sorted lists, but must give what the plain forms below give: every pixel and every list entry taken
// one by one in scan or list order, each search over the whole list. Both forms run on the real inputs of
// extraction runs of synthetic fingers (clean, noisy, of several sizes) and on random skeletons and lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "MinutiaDetection.h"
#include "MinutiaFilter.h"
#include "OrientationEstimator.h"
#include "PassImage.h"
#include "RidgeTrace.h"
#include "SingularPoints.h"
#include "SkeletonRepair.h"
#include "StraightWalk.h"
#include "Thinning.h"
#include "engine/EngineContext.h"
#include "engine/EngineGeometry.h"
#include "engine/EngineLifecycle.h"
#include "engine/EnginePassFunctions.h"
#include "engine/EnginePasses.h"
#include "engine/EngineTemplate.h"
#include "engine/EnhanceImage.h"
#include "fpgen/fpgen.h"

namespace sarn::engine {
namespace {

using testing::PassImage;
using testing::TestRandom;

// The plain forms.
namespace plain {

constexpr int kFullTurn = 240;
constexpr int kHalfTurn = 120;

int FoldedDifference(int a, int b, int above) {
  const int d = std::abs(a - b);
  return d > above ? kFullTurn - d : d;
}

// Each sub-iteration decides on a copy of the image as it began; a row is examined unless it was examined in
// the same sub-iteration before and nothing was deleted in or next to it since.
int Thin(const RowView& a, int iterationLimit) {
  if (a.width < 3 || a.height < 3) return 0;
  const ThinningLookup& table = ThinningTable();
  std::vector<int> examined[2] = {std::vector<int>(a.height), std::vector<int>(a.height)};
  int total = 0;
  for (int iteration = 0; iteration < iterationLimit; ++iteration) {
    int deletedThisIteration = 0;
    for (int sub = 0; sub < 2; ++sub) {
      std::vector<std::vector<std::uint8_t>> before;
      for (int y = 0; y < a.height; ++y) before.emplace_back(a.rows[y], a.rows[y] + a.width);
      auto ridge = [&](int x, int y, int k) { return (before[y][x] == 0 ? 1 : 0) << k; };
      for (int y = 1; y <= a.height - 2; ++y) {
        if (examined[sub][y]) continue;
        examined[sub][y] = 1;
        int deleted = 0;
        for (int x = 1; x <= a.width - 2; ++x) {
          if (before[y][x] != 0) continue;
          const int bits = ridge(x, y - 1, 0) | ridge(x + 1, y - 1, 1) | ridge(x + 1, y, 2) | ridge(x + 1, y + 1, 3) |
                           ridge(x, y + 1, 4) | ridge(x - 1, y + 1, 5) | ridge(x - 1, y, 6) | ridge(x - 1, y - 1, 7);
          const int index = sub == 0 ? bits : ((bits >> 4) | (bits << 4)) & 0xFF;
          if (table[index] == 0) continue;
          a(x, y) = 255;
          ++deleted;
        }
        deletedThisIteration += deleted;
        if (deleted == 0) continue;
        for (int row = y - 1; row <= y + 1; ++row) examined[0][row] = examined[1][row] = 0;
      }
    }
    total += deletedThisIteration;
    if (deletedThisIteration == 0) break;
  }
  return total;
}

void BridgeGaps(const RowView& a, const ConstRowView& b) {
  for (int y = 1; y <= a.height - 2; ++y) {
    for (int x = 1; x <= a.width - 2; ++x) {
      if ((b(x, y) & kBackgroundBit) != 0 || EngineCrossingNumber(a, y, x) != 1) continue;
      const EnginePoint ending{x, y};
      const RidgeTrace own = TraceRidge(a, ending, 10);
      if (own.steps() < 4) {
        RestoreRidge(a, own.points);
        continue;
      }
      const int d1 = EngineLineAngle(ending, own.reached);
      bool bridged = false;
      for (int cy = std::max(1, y - 15); cy <= std::min(y + 15, a.height - 2) && !bridged; ++cy) {
        for (int cx = std::max(1, x - 15); cx <= std::min(x + 15, a.width - 2) && !bridged; ++cx) {
          const EnginePoint candidate{cx, cy};
          if (EngineCrossingNumber(a, cy, cx) != 1 || EngineLineBlocked(ending, candidate, a)) continue;
          const int d = EngineLineAngle(ending, candidate);
          if (FoldedDifference(d, d1, kHalfTurn) < 110) continue;
          const RidgeTrace other = TraceRidge(a, candidate, 10);
          RestoreRidge(a, other.points);
          if (other.steps() < 4) continue;
          const int d2 = EngineLineAngle(candidate, other.reached);
          if (FoldedDifference(d2, (d + kHalfTurn) % kFullTurn, kHalfTurn) < 110) continue;
          WalkStraight(x, y, cx, cy, [&](int px, int py) { a(px, py) = kSkeletonRidge; });
          bridged = true;
        }
      }
      RestoreRidge(a, own.points);
    }
  }
}

void RepairJunctions(const RowView& a, const ConstRowView& b) {
  for (int y = 21; y <= a.height - 22; ++y) {
    for (int x = 21; x <= a.width - 22; ++x) {
      if ((b(x, y) & kBackgroundBit) == 0) EngineRepairJunction(a, x, y);
    }
  }
}

void DetectMinutiae(const RowView& a, const ConstRowView& b, MinutiaList& minutiae) {
  minutiae.Clear();
  for (int y = 2; y <= a.height - 3; ++y) {
    for (int x = 2; x <= a.width - 3; ++x) {
      if ((b(x, y) & kBackgroundBit) != 0) continue;
      const int crossings = EngineCrossingNumber(a, y, x);
      if (crossings != 1 && crossings != 3) continue;
      if (minutiae.Full()) return;
      const bool ending = crossings == 1;
      const int direction = ending ? EngineEndingDirection(a, y, x) : EngineBifurcationDirection(a, y, x);
      minutiae.Append({x, y, direction, ending ? kMinutiaEnding : kMinutiaBifurcation,
                       EngineOrientationDisturbance(b, y, x, 10)});
    }
  }
}

int DistanceSquared(const MinutiaList& m, int i, int j) {
  const int dx = m.x[i] - m.x[j];
  const int dy = m.y[i] - m.y[j];
  return dx * dx + dy * dy;
}

bool NearBackground(const ConstRowView& b, int x, int y) {
  if (x < 10 || x + 10 >= b.width || y < 10 || y + 10 >= b.height) return true;
  for (int ny = y - 10; ny <= y + 10; ++ny) {
    for (int nx = x - 10; nx <= x + 10; ++nx) {
      if ((b(nx, ny) & kBackgroundBit) != 0) return true;
    }
  }
  return false;
}

bool LowContrast(const ConstRowView& source, int x, int y, int direction) {
  const int turned = (kFullTurn - direction) % kFullTurn;
  const std::int64_t s = EngineSineTable()[turned];
  const std::int64_t c = EngineCosineTable()[turned];
  Patch patch{};
  for (int r = 0; r < kPatchSide; ++r) {
    for (int k = 0; k < kPatchSide; ++k) {
      const int px = x + static_cast<int>(((k - 15) * c + (r - 15) * s) / kEngineTrigScale);
      const int py = y + static_cast<int>(((r - 15) * c - (k - 15) * s) / kEngineTrigScale);
      patch[r][k] = source.Contains(px, py) ? source(px, py) : 255;
    }
  }
  Patch work{};
  EngineSmoothPatch(patch, work);
  return EnginePatchContrastLow(patch);
}

void FilterMinutiae(const ConstRowView& source, const ConstRowView& b, MinutiaList& m,
                    const MinutiaFilterSettings& settings) {
  for (int i = 0; i < m.Count(); ++i) {
    int neighbours = 0;
    for (int j = 0; j < m.Count(); ++j) {
      if (j != i && std::abs(m.y[i] - m.y[j]) < 16 && DistanceSquared(m, i, j) < 196) ++neighbours;
    }
    if (neighbours > 5) m.direction[i] = kRemovedCrowded;
  }
  for (int i = 0; i < m.Count() && settings.removeOppositePairs; ++i) {
    for (int j = 0; j < m.Count(); ++j) {
      if (std::abs(m.y[i] - m.y[j]) >= 11 || i == j || m.direction[i] < 0 || m.direction[j] < 0) continue;
      const int d2 = DistanceSquared(m, i, j);
      const bool bothForks = m.type[i] == kMinutiaBifurcation && m.type[j] == kMinutiaBifurcation;
      if (d2 >= 36 || !(bothForks || d2 < 4)) continue;
      const int dd = ((m.direction[i] - m.direction[j]) % kFullTurn + kFullTurn) % kFullTurn;
      if (std::abs(dd - 120) < 19) m.direction[i] = m.direction[j] = kRemovedOppositePair;
    }
  }
  for (int i = 0; i < m.Count(); ++i) {
    if (m.direction[i] >= 0 && NearBackground(b, m.x[i], m.y[i])) m.direction[i] = kRemovedNearBackground;
  }
  if (!settings.goodImage || source.rows == nullptr) return;
  for (int i = 0; i < m.Count(); ++i) {
    if (m.direction[i] >= 0 && LowContrast(source, m.x[i], m.y[i], m.direction[i])) {
      m.direction[i] = kRemovedLowContrast;
    }
  }
}

int FoldedCodeDifference(int a, int b) {
  const int d = std::abs(a - b);
  return d < 61 ? d : 120 - d;
}

EnginePoint MostDisturbedPixel(const ConstRowView& b, const SingularPointList& blocks,
                               const std::vector<int>& members) {
  EnginePoint best{blocks.x[members[0]] * kEngineBlockSide, blocks.y[members[0]] * kEngineBlockSide};
  int bestValue = -1;
  auto consider = [&](int x, int y) {
    const int value = EngineOrientationDeviation(b, y, x);
    if (value > bestValue) {
      bestValue = value;
      best = {x, y};
    }
  };
  for (const int m : members) {
    for (int y = blocks.y[m] * kEngineBlockSide; y < (blocks.y[m] + 1) * kEngineBlockSide; ++y) {
      for (int x = blocks.x[m] * kEngineBlockSide; x < (blocks.x[m] + 1) * kEngineBlockSide; ++x) {
        if (b.Contains(x, y)) consider(x, y);
      }
    }
  }
  const EnginePoint centre = best;
  for (int y = std::max(0, centre.y - 16); y <= std::min(b.height - 1, centre.y + 16); ++y) {
    for (int x = std::max(0, centre.x - 16); x <= std::min(b.width - 1, centre.x + 16); ++x) consider(x, y);
  }
  return best;
}

int SingularDirection(const ConstRowView& b, int y0, int x0) {
  int bestAverage = 120;
  int bestDirection = kUnknownDirection;
  for (int y = y0 - 40; y <= y0 + 40; ++y) {
    for (int x = x0 - 40; x <= x0 + 40; ++x) {
      if (std::abs((x0 - x) * (x0 - x) + (y0 - y) * (y0 - y) - 1600) >= 40) continue;
      const int direction = EngineLineAngle({x0, y0}, {x, y});
      const int line = direction >= 120 ? direction - 120 : direction;
      int sum = 0;
      int count = 0;
      WalkStraight(x, y, x0, y0, [&](int px, int py) {
        if (!b.Contains(px, py)) return;
        sum += FoldedCodeDifference(b(px, py) & 0x7F, line);
        ++count;
      });
      const int average = count == 0 ? 60 : sum / count;
      if (average < bestAverage) {
        bestAverage = average;
        bestDirection = direction;
      }
    }
  }
  return bestDirection;
}

void LocateSingularPoints(const ConstRowView& b, SingularPointList& blocks, SingularPointList& pixels) {
  pixels.Clear();
  std::vector<bool> taken(static_cast<std::size_t>(blocks.Count()));
  for (int i = 0; i < blocks.Count(); ++i) taken[i] = blocks.type[i] == 0;
  for (;;) {
    std::vector<int> members;
    for (int i = 0; i < blocks.Count() && members.empty(); ++i) {
      if (!taken[i]) members.push_back(i), taken[i] = true;
    }
    if (members.empty()) break;
    for (std::size_t m = 0; m < members.size(); ++m) {
      for (int i = 0; i < blocks.Count(); ++i) {
        const int dx = blocks.x[i] - blocks.x[members[m]], dy = blocks.y[i] - blocks.y[members[m]];
        if (!taken[i] && dx * dx + dy * dy < 4) members.push_back(i), taken[i] = true;
      }
    }
    int type = blocks.type[members[0]];
    for (const int m : members) type = blocks.type[m] == type ? type : 0;
    if (type == 0) continue;
    const EnginePoint at = MostDisturbedPixel(b, blocks, members);
    pixels.Append({at.x, at.y, SingularDirection(b, at.y, at.x), type});
  }
  blocks.Clear();
}

}  // namespace plain

// Where a pass and its plain form parted, one line each.
std::vector<std::string> gDifferences;

PassImage CopyOf(const ConstRowView& view) {
  PassImage copy(view.width, view.height);
  copy.Fill([&](int x, int y) { return view(x, y); });
  return copy;
}

bool SameImage(const ConstRowView& a, const PassImage& b) {
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (a(x, y) != b.at(x, y)) return false;
    }
  }
  return true;
}

std::string Describe(const MinutiaList& m) {
  std::ostringstream out;
  for (int i = 0; i < m.Count(); ++i) {
    out << '(' << m.x[i] << ',' << m.y[i] << ',' << m.direction[i] << ',' << m.type[i] << ',' << m.quality[i] << ')';
  }
  return out.str();
}

void Expect(bool same, const char* pass) {
  if (!same) gDifferences.push_back(pass);
}

void ExpectSameList(const MinutiaList& got, const MinutiaList& want, const char* pass) {
  if (Describe(got) == Describe(want)) return;
  gDifferences.push_back(std::string(pass) + ": " + Describe(got) + " != " + Describe(want));
}

// A skeleton pass and its plain form on the same skeleton.
template <void (*kPass)(const RowView&, const ConstRowView&), void (*kPlain)(const RowView&, const ConstRowView&)>
void CompareSkeletonPass(const RowView& a, const ConstRowView& b, const char* pass) {
  PassImage expected = CopyOf(a);
  kPlain(expected.view(), b);
  kPass(a, b);
  Expect(SameImage(a, expected), pass);
}

int CheckedThin(const RowView& a, int iterationLimit) {
  PassImage expected = CopyOf(a);
  const int expectedDeleted = plain::Thin(expected.view(), iterationLimit);
  const int deleted = EngineThin(a, iterationLimit);
  Expect(SameImage(a, expected) && deleted == expectedDeleted, "thin");
  return deleted;
}

void CheckedBridgeGaps(const RowView& a, const ConstRowView& b) {
  CompareSkeletonPass<EngineBridgeGaps, plain::BridgeGaps>(a, b, "bridgeGaps");
}

void CheckedRepairJunctions(const RowView& a, const ConstRowView& b) {
  CompareSkeletonPass<EngineRepairJunctions, plain::RepairJunctions>(a, b, "repairJunctions");
}

void CheckedDetectMinutiae(const RowView& a, const ConstRowView& b, MinutiaList& minutiae) {
  PassImage skeleton = CopyOf(a);
  MinutiaList expected;
  plain::DetectMinutiae(skeleton.view(), b, expected);
  EngineDetectMinutiae(a, b, minutiae);
  ExpectSameList(minutiae, expected, "detectMinutiae");
  Expect(SameImage(a, skeleton), "detectMinutiae's skeleton");
}

void CheckedFilterMinutiae(const ConstRowView& source, const ConstRowView& b, MinutiaList& minutiae,
                           const MinutiaFilterSettings& settings) {
  MinutiaList expected = minutiae;
  plain::FilterMinutiae(source, b, expected, settings);
  EngineFilterMinutiae(source, b, minutiae, settings);
  ExpectSameList(minutiae, expected, "filterMinutiae");
}

std::string Describe(const SingularPointList& points) {
  std::ostringstream out;
  for (int i = 0; i < points.Count(); ++i) {
    out << '(' << points.x[i] << ',' << points.y[i] << ',' << points.direction[i] << ',' << points.type[i] << ')';
  }
  return out.str();
}

void CheckedLocateSingularPoints(const ConstRowView& b, SingularPointList& blocks, SingularPointList& pixels) {
  SingularPointList expectedBlocks = blocks;
  SingularPointList expected;
  plain::LocateSingularPoints(b, expectedBlocks, expected);
  EngineLocateSingularPoints(b, blocks, pixels);
  if (Describe(pixels) != Describe(expected) || blocks.Count() != 0) {
    gDifferences.push_back("locateSingularPoints: " + Describe(pixels) + " != " + Describe(expected));
  }
}

EnginePassTable CheckedPasses() {
  EnginePassTable passes = EngineDefaultPasses();
  passes.thin = CheckedThin;
  passes.bridgeGaps = CheckedBridgeGaps;
  passes.repairJunctions = CheckedRepairJunctions;
  passes.detectMinutiae = CheckedDetectMinutiae;
  passes.filterMinutiae = CheckedFilterMinutiae;
  passes.locateSingularPoints = CheckedLocateSingularPoints;
  return passes;
}

// Every ring of neighbours, four words of 64 lanes, against the thinning table.
TEST(DeletablePixels, EveryRingAsTheTableSays) {
  const ThinningLookup& table = ThinningTable();
  for (int word = 0; word < 4; ++word) {
    RingPlanes ring{};
    for (int lane = 0; lane < 64; ++lane) {
      for (int k = 0; k < 8; ++k) ring[k] |= static_cast<std::uint64_t>(((word * 64 + lane) >> k) & 1) << lane;
    }
    const std::uint64_t deletable = EngineDeletablePixels(ring);
    for (int lane = 0; lane < 64; ++lane) {
      EXPECT_EQ((deletable >> lane) & 1, table[word * 64 + lane]) << "ring " << word * 64 + lane;
    }
  }
}

struct FingerCase {
  const char* name;
  std::uint64_t seed;
  int width;
  int height;
  fpgen::Variation variation;
  bool keepSource = false;  // the source copy for the filter's contrast test on good images
};

fpgen::Variation Noisy(double noise, double pressure) {
  fpgen::Variation v;
  v.noise = noise;
  v.pressure = pressure;
  return v;
}

fpgen::Variation Clean() {
  fpgen::Variation v;
  v.clean = true;
  return v;
}

const FingerCase kFingers[] = {
    {"seed 7 at 388 x 374", 7, 388, 374, {}, false},
    {"seed 7 at 388 x 374, source kept", 7, 388, 374, {}, true},
    {"seed 3, clean", 3, 320, 480, Clean(), true},
    {"seed 11 at 500 x 500, heavy noise", 11, 500, 500, Noisy(45, 0), false},
    {"seed 23, light pressure and noise", 23, 388, 374, Noisy(25, -0.8), true},
    {"seed 31, heavy pressure", 31, 300, 400, Noisy(10, 0.9), true},
    {"seed 40 at 256 x 256", 40, 256, 256, {}, false},
};

TEST(PlainOrder, ExtractionRunsGiveThePlainFormsResults) {
  ASSERT_EQ(EngineInit(), 0);
  for (const FingerCase& finger : kFingers) {
    SCOPED_TRACE(finger.name);
    fpgen::ImpressionRequest request;
    request.width = finger.width;
    request.height = finger.height;
    request.variation = finger.variation;
    auto rendered = fpgen::Finger::Make(finger.seed).Render(request);
    ASSERT_TRUE(rendered.ok());
    std::vector<std::uint8_t> image = rendered.value().image().pixels;
    std::vector<std::uint8_t> tpl(kEngineTemplateMaxBytes);
    std::int32_t size = 0;
    EngineContext* ctx = EngineCreateContext();
    ASSERT_NE(ctx, nullptr);
    ctx->keepSourceCopy = finger.keepSource ? 1 : 0;
    gDifferences.clear();
    EXPECT_EQ(EngineEnhanceImageWith(CheckedPasses(), finger.width, finger.height, image, 500, tpl, &size, ctx), 0);
    EngineFreeContext(ctx);
    for (const std::string& difference : gDifferences) ADD_FAILURE() << difference;
  }
  EXPECT_EQ(EngineTerminate(), 0);
}

// A thinned random image: many endings and forks close together, and more candidates than the minutia list holds.
PassImage RandomSkeleton(std::uint64_t seed, int width, int height, int ridgePercent) {
  TestRandom random(seed);
  PassImage a(width, height);
  a.Fill([&](int, int) { return random.Below(100) < ridgePercent ? 0 : 255; });
  CheckedThin(a.view(), 20);
  return a;
}

// A field with a few masked squares.
PassImage RandomField(std::uint64_t seed, int width, int height) {
  TestRandom random(seed);
  PassImage b(width, height);
  b.Fill([&](int, int) { return random.Below(120); });
  for (int square = 0; square < 3; ++square) {
    const int x0 = random.Below(width), y0 = random.Below(height);
    for (int y = y0; y < std::min(height, y0 + 12); ++y) {
      for (int x = x0; x < std::min(width, x0 + 12); ++x) b.at(x, y) |= kBackgroundBit;
    }
  }
  return b;
}

struct SkeletonCase {
  std::uint64_t seed;
  int width;
  int height;
  int ridgePercent;
};

TEST(PlainOrder, RandomSkeletonsGiveThePlainFormsResults) {
  // All but the last fill the minutia list.
  const SkeletonCase kCases[] = {{1, 120, 90, 50}, {2, 200, 160, 35}, {3, 64, 300, 60},
                                 {4, 300, 260, 45}, {5, 260, 240, 6},  {6, 97, 131, 12}};
  for (const SkeletonCase& c : kCases) {
    SCOPED_TRACE(c.seed);
    gDifferences.clear();
    PassImage a = RandomSkeleton(c.seed, c.width, c.height, c.ridgePercent);
    const PassImage b = RandomField(c.seed, c.width, c.height);
    CheckedBridgeGaps(a.view(), b.view());
    CheckedRepairJunctions(a.view(), b.view());
    MinutiaList minutiae;
    CheckedDetectMinutiae(a.view(), b.view(), minutiae);
    for (const bool pairs : {true, false}) {
      MinutiaList filtered = minutiae;
      CheckedFilterMinutiae(a.view(), b.view(), filtered, {pairs, true});
    }
    for (const std::string& difference : gDifferences) ADD_FAILURE() << difference;
  }
}

// Groups of one to three close points with nearly equal or nearly opposite directions, some already marked
// removed, spread more or less thinly and listed in no row order.
MinutiaList RandomList(TestRandom& random) {
  const int spread = 30 + random.Below(370);
  const int groups = 1 + random.Below(400);
  MinutiaList list;
  for (int g = 0; g < groups && !list.Full(); ++g) {
    const int cx = random.Below(spread), cy = random.Below(spread), base = random.Below(kEngineFullTurn);
    const int members = 1 + random.Below(3);
    for (int k = 0; k < members && !list.Full(); ++k) {
      const int turn = (k % 2 == 1 ? 120 : 0) + random.Below(31) - 15;
      const int direction =
          random.Below(10) == 0 ? kRemovedUnusableRidge : (base + turn + kEngineFullTurn) % kEngineFullTurn;
      const int type = random.Below(4) == 0 ? kMinutiaEnding : kMinutiaBifurcation;
      list.Append({cx + random.Below(7) - 3, cy + random.Below(7) - 3, direction, type, random.Below(256)});
    }
  }
  for (int i = list.Count() - 1; i > 0; --i) {
    const int j = random.Below(i + 1);
    const EngineMinutia swapped = list.Get(i);
    list.Set(i, list.Get(j));
    list.Set(j, swapped);
  }
  return list;
}

TEST(PlainOrder, RandomListsGiveThePlainFiltersResults) {
  const PassImage b = RandomField(9, 400, 400);
  const PassImage source = RandomSkeleton(9, 400, 400, 50);
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    TestRandom random(seed);
    const MinutiaList list = RandomList(random);
    gDifferences.clear();
    for (const bool pairs : {true, false}) {
      MinutiaList filtered = list;
      CheckedFilterMinutiae(source.view(), b.view(), filtered, {pairs, seed % 2 == 0});
    }
    for (const std::string& difference : gDifferences) ADD_FAILURE() << difference;
  }
}

// Block points of both types in clusters, some partly or wholly outside the field, on a random field with flat
// codes.
TEST(PlainOrder, RandomBlockPointsGiveThePlainSingularPoints) {
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    TestRandom random(seed);
    const int width = 100 + random.Below(200), height = 100 + random.Below(200);
    PassImage b(width, height);
    const int smooth = 1 + random.Below(20);
    b.Fill([&](int x, int y) { return random.Below(6) == 0 ? kFlatCode : (x / smooth + y / smooth * 7) % 120; });
    SingularPointList blocks;
    for (int i = 0; i < 1 + random.Below(12); ++i) {
      blocks.Append({random.Below(width / kEngineBlockSide + 2), random.Below(height / kEngineBlockSide + 2),
                     kUnknownDirection, random.Below(3) - 1});
    }
    gDifferences.clear();
    SingularPointList pixels;
    CheckedLocateSingularPoints(b.view(), blocks, pixels);
    for (const std::string& difference : gDifferences) ADD_FAILURE() << difference;
  }
}

}  // namespace
}  // namespace sarn::engine
