// The detector and NFIQ give the same bytes whether their row bands run on one thread or on every core, and while
// another detection runs beside them.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "core/RowBands.h"
#include "detect/detector.h"
#include "fpgen/fpgen.h"
#include "lfs_params.h"
#include "nbis/nbis.h"

namespace sarn::nbis::detect {
namespace {

constexpr double kPixelsPerMm = 19.68503937007874;

struct ImpressionCase {
  uint64_t seed;
  int impression;
  int width;
  int height;
  bool realistic;
};

const ImpressionCase kImpressions[] = {{0x5A4E000011ULL, 1, 388, 374, false},
                                       {0x5A4E000011ULL, 2, 320, 480, false},
                                       {0x1234ULL, 0, 257, 301, false},
                                       {0x77ULL, 3, 388, 374, true}};

std::vector<uint8_t> Render(const ImpressionCase& c) {
  fpgen::ImpressionRequest request;
  request.impression = c.impression;
  request.width = c.width;
  request.height = c.height;
  request.variation.realistic = c.realistic;
  return fpgen::Finger::Make(c.seed).Render(request).value().image().pixels;
}

// Everything one capture asks of the detector and NFIQ.
struct Outputs {
  DetectStatus status = DetectStatus::BadArgument;
  Detection detection;
  int nfiqResult = -1;
  int nfiq = 0;
  float confidence = 0;
};

Outputs DetectAndRate(std::vector<uint8_t>& pixels, int width, int height) {
  Outputs out;
  out.status = DetectMinutiae(pixels, width, height, kPixelsPerMm, lfsparms{}, out.detection);
  int flag = 0;
  out.nfiqResult = comp_nfiq(&out.nfiq, &out.confidence, pixels.data(), width, height, 8, 500, &flag);
  return out;
}

template <typename T>
void ExpectSameGrid(const Grid<T>& a, const Grid<T>& b, const char* name) {
  ASSERT_EQ(a.width, b.width) << name;
  ASSERT_EQ(a.height, b.height) << name;
  ASSERT_EQ(a.cells.size(), b.cells.size()) << name;
  EXPECT_EQ(std::memcmp(a.cells.data(), b.cells.data(), a.cells.size() * sizeof(T)), 0) << name;
}

void ExpectSame(const Outputs& a, const Outputs& b) {
  EXPECT_EQ(a.status, b.status);
  const BlockMaps& m = a.detection.maps;
  const BlockMaps& n = b.detection.maps;
  ExpectSameGrid(m.direction, n.direction, "direction");
  ExpectSameGrid(m.lowContrast, n.lowContrast, "low contrast");
  ExpectSameGrid(m.lowFlow, n.lowFlow, "low flow");
  ExpectSameGrid(m.highCurve, n.highCurve, "high curvature");
  ExpectSameGrid(m.quality, n.quality, "quality");
  ExpectSameGrid(m.flow, n.flow, "flow");
  ExpectSameGrid(m.coherence, n.coherence, "coherence");
  ExpectSameGrid(a.detection.binary, b.detection.binary, "binarised image");
  ASSERT_EQ(a.detection.minutiae.size(), b.detection.minutiae.size());
  for (size_t i = 0; i < a.detection.minutiae.size(); ++i) {
    const core::Minutia& p = a.detection.minutiae[i];
    const core::Minutia& q = b.detection.minutiae[i];
    EXPECT_EQ(p.x, q.x) << i;
    EXPECT_EQ(p.y, q.y) << i;
    EXPECT_EQ(p.angle.DetectorSteps(), q.angle.DetectorSteps()) << i;
    EXPECT_EQ(p.kind, q.kind) << i;
    EXPECT_EQ(std::memcmp(&p.reliability, &q.reliability, sizeof(double)), 0) << i;
  }
  EXPECT_EQ(a.nfiqResult, b.nfiqResult);
  EXPECT_EQ(a.nfiq, b.nfiq);
  EXPECT_EQ(std::memcmp(&a.confidence, &b.confidence, sizeof(float)), 0);
}

// Runs the shared pool on one thread while it lives, then on every one again.
class OneThread {
 public:
  OneThread() { core::SharedRowBands().LimitThreads(1); }
  ~OneThread() { core::SharedRowBands().LimitThreads(core::SharedRowBands().Workers() + 1); }
  OneThread(const OneThread&) = delete;
  OneThread& operator=(const OneThread&) = delete;
};

Outputs OnOneThread(std::vector<uint8_t>& pixels, int width, int height) {
  OneThread limit;
  return DetectAndRate(pixels, width, height);
}

class DetectorThreads : public ::testing::TestWithParam<ImpressionCase> {};

TEST_P(DetectorThreads, EveryOutputIsTheSameOnOneThreadAndOnAll) {
  const ImpressionCase c = GetParam();
  std::vector<uint8_t> pixels = Render(c);
  const Outputs single = OnOneThread(pixels, c.width, c.height);
  ASSERT_EQ(single.status, DetectStatus::Ok);
  ASSERT_FALSE(single.detection.minutiae.empty());
  ExpectSame(single, DetectAndRate(pixels, c.width, c.height));
}

// Two detections at once: one has the pool's workers, the other runs its bands on its own thread.
TEST_P(DetectorThreads, TwoDetectionsAtOnceGiveTheSingleThreadOutputs) {
  const ImpressionCase c = GetParam();
  std::vector<uint8_t> pixels = Render(c);
  const Outputs single = OnOneThread(pixels, c.width, c.height);
  std::vector<uint8_t> other = pixels;
  Outputs first, second;
  std::thread a([&] { first = DetectAndRate(pixels, c.width, c.height); });
  std::thread b([&] { second = DetectAndRate(other, c.width, c.height); });
  a.join();
  b.join();
  ExpectSame(single, first);
  ExpectSame(single, second);
}

INSTANTIATE_TEST_SUITE_P(Impressions, DetectorThreads, ::testing::ValuesIn(kImpressions));

}  // namespace
}  // namespace sarn::nbis::detect
