// The record interface: angle conversion, records both ways with their limits, the settings rules, the security
// levels, verification requests and extraction into a record.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "EngineTestSupport.h"
#include "MatchTestSupport.h"
#include "engine/EngineMatch.h"
#include "engine/EngineRecords.h"
#include "engine/EngineStatus.h"
#include "engine/EngineTemplate.h"
#include "engine/EngineTesting.h"
#include "engine/EnhanceImage.h"
#include "fpgen/fpgen.h"

namespace sarn::engine {
namespace {

// A minutia record with its own arrays.
struct OwnedRecord {
  explicit OwnedRecord(std::size_t capacity = kRecordMostMinutiaeRead)
      : x(capacity), y(capacity), angle(capacity), quality(capacity), singular(kSingularArrayLength) {
    std::memset(&record, 0, sizeof record);
    record.x = x.data();
    record.y = y.data();
    record.angle = angle.data();
    record.quality = quality.data();
  }
  OwnedRecord(const OwnedRecord&) = delete;
  std::vector<int32_t> x, y, angle, quality, singular;
  EngineMinutiaRecord record;
};

std::unique_ptr<OwnedRecord> RecordOf(const EngineFeatures& f) {
  auto r = std::make_unique<OwnedRecord>();
  EXPECT_EQ(EngineToMinutiaRecord(&f, &r->record, r->singular.data()), 0);
  return r;
}

std::unique_ptr<EngineFeatures> Unpacked(const Template& t) {
  auto f = std::make_unique<EngineFeatures>();
  EXPECT_GT(EngineUnpackTemplate(t, f.get()), 0);
  return f;
}

EngineVerifyRequest Request(OwnedRecord& first, OwnedRecord& second, uint32_t size, int32_t threshold) {
  EngineVerifyRequest request;
  std::memset(&request, 0, sizeof request);
  request.size = size;
  request.first = &first.record;
  request.second = &second.record;
  request.rotationLimitDegrees = 180;
  request.threshold = threshold;
  request.probeFlag = kNewProbe;
  return request;
}

void SetLevel(int32_t level) {
  EngineRecordSettings s;
  ASSERT_EQ(EngineGetRecordSettings(&s), 1);
  s.securityLevel = level;
  ASSERT_EQ(EngineSetRecordSettings(&s), 1);
}

TEST(EngineRecordAngles, DirectionsAndDegreesConvertBothWays) {
  EXPECT_EQ(EngineDirectionToDegrees(0), 180);
  EXPECT_EQ(EngineDegreesToDirection(180), 0);
  EXPECT_EQ(EngineDirectionToDegrees(60), 90);
  for (int32_t d = 0; d < 240; ++d) {
    const int32_t back = EngineDegreesToDirection(EngineDirectionToDegrees(d));
    EXPECT_EQ(back, d % 2 == 0 ? d : (d + 1) % 240) << "direction " << d;
  }
  for (int32_t degrees : {-7200000, -1, 360, 2000000000}) {
    const int32_t d = EngineDegreesToDirection(degrees);
    EXPECT_TRUE(d >= 0 && d < 240) << degrees;
  }
}

TEST(EngineMinutiaRecords, FeaturesGoOutWithinTheRecordLimits) {
  EngineFeatures f;
  for (int32_t i = 0; i < kEngineMaxMinutiae; ++i) f.minutiae.Append({i, 2 * i, i % 240, 0, i % 50});
  f.orientation.columns = 100;
  f.orientation.rows = 40;
  for (int i = 0; i < 40; ++i)
    for (int j = 0; j < 100; ++j) f.orientation.cells[i][j] = static_cast<uint8_t>((i + j) % 120);
  f.header = 77;
  f.singular.Append({10, 20, 60, kSingularCore});
  OwnedRecord out;
  ASSERT_EQ(EngineToMinutiaRecord(&f, &out.record, out.singular.data()), 0);
  EXPECT_EQ(out.record.count, 1000);
  EXPECT_EQ(out.x[999], 999);
  EXPECT_EQ(out.angle[60], 90);
  EXPECT_EQ(out.record.gridSize, 64);
  EXPECT_EQ(out.record.grid[39][63], (39 + 63) % 120);
  EXPECT_EQ(out.record.grid[40][0], 255) << "rows beyond the grid are empty";
  EXPECT_EQ(out.singular[kSingularHeader], 77);
  EXPECT_EQ(out.singular[kSingularCount], 1);
  EXPECT_EQ(out.singular[kSingularAngle], 90);
  EXPECT_EQ(out.singular[kSingularType], kSingularCore);

  EngineFeatures back;
  ASSERT_EQ(EngineFromMinutiaRecord(&out.record, out.singular.data(), &back), 0);
  EXPECT_EQ(back.minutiae.Count(), 1000);
  EXPECT_EQ(back.minutiae.direction[60], 60);
  EXPECT_EQ(back.orientation.columns, 64);
  EXPECT_EQ(back.orientation.rows, 64);
  EXPECT_EQ(back.orientation.cells[39][63], (39 + 63) % 120);
  EXPECT_EQ(back.orientation.cells[64][0], 255);
  EXPECT_EQ(back.header, 77);
  EXPECT_EQ(back.singular.Count(), 1);
  ASSERT_EQ(EngineFromMinutiaRecord(&out.record, nullptr, &back), 0);
  EXPECT_EQ(back.header, 0);
  EXPECT_EQ(back.singular.Count(), 0);
}

TEST(EngineMinutiaRecords, RecordsOutsideTheirLimitsAreRefusedAndChangeNothing) {
  struct Case {
    const char* what;
    int32_t count, gridSize, singularCount;
    bool nullArrays;
    int32_t expected, kept;
  };
  for (const Case& c : {Case{"1024 minutiae", 1024, 64, 100, false, 0, 1024},
                        Case{"1025 minutiae", 1025, 0, 0, false, kEngineBadValue, 0},
                        Case{"negative count", -1, 0, 0, false, kEngineBadValue, 0},
                        Case{"grid of 65", 1, 65, 0, false, kEngineBadValue, 0},
                        Case{"101 singular points", 1, 0, 101, false, kEngineBadValue, 0},
                        Case{"NULL arrays", 1, 0, 0, true, kEngineNullArgument, 0},
                        Case{"NULL arrays, nothing in them", 0, 0, 0, true, 0, 0}}) {
    OwnedRecord in(1100);
    in.record.count = c.count;
    in.record.gridSize = c.gridSize;
    in.singular[kSingularCount] = c.singularCount;
    if (c.nullArrays) in.record.x = in.record.y = in.record.angle = in.record.quality = nullptr;
    auto f = std::make_unique<EngineFeatures>();
    f->minutiae.Append({1, 2, 3, 0, 4});
    EXPECT_EQ(EngineFromMinutiaRecord(&in.record, in.singular.data(), f.get()), c.expected) << c.what;
    if (c.expected != 0) {
      EXPECT_EQ(f->minutiae.Count(), 1) << c.what << ": the feature set is unchanged";
    } else {
      EXPECT_EQ(f->minutiae.Count(), c.kept) << c.what;
      EXPECT_LE(f->singular.Count(), kEngineMaxSingularPoints) << c.what;
    }
  }
  EXPECT_EQ(EngineFromMinutiaRecord(nullptr, nullptr, nullptr), kEngineNullArgument);
}

TEST(EngineRecordSettingsTest, PresetsAndLevelsFollowTheirRules) {
  StartedEngine engine;
  EngineRecordSettings s;
  ASSERT_EQ(EngineGetRecordSettings(&s), 1);
  EXPECT_EQ(s.first, 120);
  EXPECT_EQ(s.securityLevel, 4);
  EXPECT_EQ(s.tuning[18], 1);
  struct Preset {
    int32_t selector, storedSelector, presetValue, tuning0, tuning1;
  };
  for (const Preset p : {Preset{-7, -1, 9, 7, 0}, Preset{0, 0, 0, 0, 0}, Preset{1, 1, 1, 0, 0},
                         Preset{2, 2, 2, 0, 0}, Preset{3, 3, 2, 0, 4}, Preset{12, 3, 2, 0, 4}}) {
    EngineRecordSettings in = s;
    in.values[1] = p.selector;
    in.presetValue = 9;
    in.tuning[0] = 12;  // clamped to 7 when taken from the record
    in.tuning[1] = 5;   // then at most 7 - 7
    ASSERT_EQ(EngineSetRecordSettings(&in), 1);
    EngineRecordSettings read;
    ASSERT_EQ(EngineGetRecordSettings(&read), 1);
    EXPECT_EQ(read.values[1], p.storedSelector) << p.selector;
    EXPECT_EQ(read.presetValue, p.presetValue) << p.selector;
    EXPECT_EQ(read.tuning[0], p.tuning0) << p.selector;
    EXPECT_EQ(read.tuning[1], p.tuning1) << p.selector;
  }
  struct Level {
    int32_t given, stored, t7, t8, t9, t10, s0, s1, s2;
  };
  for (const Level l : {Level{-5, -1, 1, 2, 3, 4, 5, 6, 7}, Level{0, 0, 700, 1400, 35, 300, 1, 1, 1},
                        Level{1, 1, 700, 1400, 35, 300, 1, 1, 0}, Level{2, 2, 600, 1200, 35, 300, 1, 1, 0},
                        Level{3, 3, 500, 1100, 35, 300, 1, 1, 0}, Level{4, 4, 400, 800, 50, 150, 1, 1, 0},
                        Level{5, 5, 400, 800, 50, 150, 0, 0, 0}, Level{9, 5, 400, 800, 50, 150, 0, 0, 0}}) {
    EngineRecordSettings in = s;
    in.securityLevel = l.given;
    in.tuning[7] = 1, in.tuning[8] = 2, in.tuning[9] = 3, in.tuning[10] = 4;
    in.switches[0] = 5, in.switches[1] = 6, in.switches[2] = 7;
    ASSERT_EQ(EngineSetRecordSettings(&in), 1);
    EngineRecordSettings read;
    ASSERT_EQ(EngineGetRecordSettings(&read), 1);
    EXPECT_EQ(read.securityLevel, l.stored);
    EXPECT_EQ(read.tuning[7], l.t7) << l.given;
    EXPECT_EQ(read.tuning[8], l.t8) << l.given;
    EXPECT_EQ(read.tuning[9], l.t9) << l.given;
    EXPECT_EQ(read.tuning[10], l.t10) << l.given;
    EXPECT_EQ(read.switches[0], l.s0) << l.given;
    EXPECT_EQ(read.switches[1], l.s1) << l.given;
    EXPECT_EQ(read.switches[2], l.s2) << l.given;
  }
  EXPECT_EQ(EngineGetRecordSettings(nullptr), kEngineNullArgument);
  EXPECT_EQ(EngineSetRecordSettings(nullptr), kEngineNullArgument);
}

TEST(EngineRecordSettingsTest, EachSecurityLevelScalesScoresAndSetsTheContext) {
  StartedEngine engine;
  struct Level {
    int32_t level, slope, offset, budget, scoreSlope, scoreOffset;
  };
  for (const Level l : {Level{-1, 497, 10658, 0, 1015, 3821}, Level{0, 497, 10658, 0, 1015, 3821},
                        Level{1, 993, -813, 256, 1000, 0}, Level{2, 993, -813, 256, 1000, 0},
                        Level{3, 993, -813, 256, 1000, 0}, Level{4, 753, 15752, 256, 1000, 0},
                        Level{5, 1902, 10210, 256, 1000, 0}}) {
    SetLevel(l.level);
    ContextPtr ctx = NewContext();
    int32_t slope = 0, offset = 0;
    EngineApplySecurityLevel(ctx.get(), &slope, &offset);
    EXPECT_EQ(slope, l.slope) << l.level;
    EXPECT_EQ(offset, l.offset) << l.level;
    EXPECT_EQ(ReadValue(220, ctx.get()), l.budget) << l.level;
    EXPECT_EQ(ReadValue(20003, ctx.get()), l.budget == 0 ? 700 : 150) << l.level;
    EXPECT_EQ(ReadValue(20021, ctx.get()), l.scoreSlope) << l.level;
    EXPECT_EQ(ReadValue(20022, ctx.get()), l.scoreOffset) << l.level;
  }
}

TEST(EngineVerifyRecordsTest, TheDefaultLevelScalesAZeroScoreAndAThreshold) {
  StartedEngine engine;
  OwnedRecord empty;
  EngineVerifyRequest request = Request(empty, empty, kVerifyRequestShortSize, 40);
  EXPECT_EQ(EngineVerifyRecords(&request, nullptr, nullptr), 15);
  EXPECT_EQ(ReadValue(200, testing::RecordContext()), 32);
}

TEST(EngineVerifyRecordsTest, RequestsAreCheckedBeforeAnythingChanges) {
  StartedEngine engine;
  auto a = RecordOf(OneFinger(0).truth[0]);
  OwnedRecord bad;
  bad.record.count = 2000;
  EngineContext* own = testing::RecordContext();
  ASSERT_EQ(EngineSetParameter(20021, 5, own), 0);
  struct Case {
    const char* what;
    uint32_t size;
    EngineMinutiaRecord* first;
    EngineMinutiaRecord* second;
    int32_t expected;
  };
  for (const Case& c : {Case{"size 100", 100, &a->record, &a->record, kEngineNoMatch},
                        Case{"size 48", 48, &a->record, &a->record, kEngineNoMatch},
                        Case{"no first record", kVerifyRequestShortSize, nullptr, &a->record, kEngineNullArgument},
                        Case{"no second record", kVerifyRequestLongSize, &a->record, nullptr, kEngineNullArgument},
                        Case{"first record too long", kVerifyRequestLongSize, &bad.record, &a->record,
                             kEngineBadValue}}) {
    EngineVerifyRequest request = Request(*a, *a, c.size, 40);
    request.first = c.first;
    request.second = c.second;
    const EngineVerifyRequest before = request;
    EXPECT_EQ(EngineVerifyRecords(&request, nullptr, nullptr), c.expected) << c.what;
    EXPECT_EQ(std::memcmp(&request, &before, sizeof request), 0) << c.what;
    EXPECT_EQ(ReadValue(20021, own), 5) << c.what << ": the security level was not applied";
  }
  EXPECT_EQ(EngineVerifyRecords(nullptr, nullptr, nullptr), kEngineNullArgument);
}

TEST(EngineVerifyRecordsTest, WithoutAContextOrWhileBusyNothingIsCompared) {
  OwnedRecord empty;
  EngineVerifyRequest request = Request(empty, empty, kVerifyRequestShortSize, 40);
  EXPECT_EQ(EngineVerifyRecords(&request, nullptr, nullptr), kEngineNoContext);
  ContextPtr ctx = NewContext();
  const Template& t = OneFinger(0).extracted[0];
  ASSERT_EQ(EngineIdentifyStart(std::span<const uint8_t>(t), ctx.get()), 0);
  request.context = ctx.get();
  EXPECT_EQ(EngineVerifyRecords(&request, nullptr, nullptr), kEngineBusy);
  EXPECT_EQ(ReadValue(20021, ctx.get()), 929) << "the security level was not applied";
  ASSERT_EQ(EngineIdentifyEnd(ctx.get()), 0);
}

TEST(EngineVerifyRecordsTest, ASelfMatchReportsNoTurnAndTheFirstDirection) {
  StartedEngine engine;
  const Template& t = OneFinger(1).extracted[0];
  auto f = Unpacked(t);
  auto a = RecordOf(*f);
  EngineVerifyRequest request = Request(*a, *a, kVerifyRequestLongSize, 40);
  request.rotationLimitDegrees = 720;
  const int32_t score = EngineVerifyRecords(&request, a->singular.data(), a->singular.data());
  EXPECT_GT(score, 40);
  EXPECT_EQ(request.rotationDegrees, 0);
  EXPECT_EQ(request.shiftX, 0);
  EXPECT_EQ(request.shiftY, 0);
  EXPECT_GT(request.pairCount, 0);
  int identical = 0;  // close neighbours may pair as well
  for (int i = 0; i < request.pairCount; ++i) identical += request.firstIndex[i] == request.secondIndex[i];
  EXPECT_GE(identical * 4, request.pairCount * 3);
  EXPECT_EQ(ReadValue(201, testing::RecordContext()), 480) << "the rotation limit is stored as computed";
  // A second request without a new probe compares with the kept one.
  auto other = RecordOf(*Unpacked(OneFinger(1).extracted[1]));
  EngineVerifyRequest next = Request(*a, *other, kVerifyRequestLongSize, 40);
  next.first = nullptr;
  next.probeFlag = 0;
  EXPECT_GT(EngineVerifyRecords(&next, nullptr, other->singular.data()), 40);
}

// Impression 0 against 1..3 both ways, and against another finger's impression 1, at every security level.
TEST(EngineVerifyRecordsTest, GeneratedFingersSeparateAtEverySecurityLevel) {
  StartedEngine engine;
  const auto& fingers = TenFingers();
  std::vector<std::vector<std::unique_ptr<OwnedRecord>>> records(fingers.size());
  for (std::size_t f = 0; f < fingers.size(); ++f)
    for (int k = 0; k < 4; ++k) records[f].push_back(RecordOf(*Unpacked(fingers[f].extracted[k])));
  for (int32_t level = 0; level <= 5; ++level) {
    SetLevel(level);
    ContextPtr scratch = NewContext();
    int32_t slope = 0, offset = 0;
    EngineApplySecurityLevel(scratch.get(), &slope, &offset);
    const int32_t passing = (slope * 47 + offset) / 1000;
    auto passes = [&](OwnedRecord& a, OwnedRecord& b) {
      EngineVerifyRequest request = Request(a, b, kVerifyRequestShortSize, passing);
      return EngineVerifyRecords(&request, a.singular.data(), b.singular.data()) > passing;
    };
    int genuine = 0, impostors = 0;
    for (std::size_t f = 0; f < fingers.size(); ++f) {
      EXPECT_TRUE(passes(*records[f][0], *records[f][0])) << "level " << level << " finger " << f;
      for (int k = 1; k <= 3; ++k) {
        genuine += passes(*records[f][0], *records[f][k]);
        genuine += passes(*records[f][k], *records[f][0]);
      }
      for (std::size_t g = 0; g < fingers.size(); ++g) {
        if (g != f) impostors += passes(*records[f][0], *records[g][1]);
      }
    }
    EXPECT_GE(genuine, 54) << "level " << level;
    // Measured floor, as for the template interface: at most one impostor pair passes.
    EXPECT_LE(impostors, 1) << "level " << level;
  }
}

TEST(EngineExtractToRecordTest, GivesTheMinutiaeAndImageOfTheTemplateInterface) {
  StartedEngine engine;
  const fpgen::Finger finger = fpgen::Finger::Make(0x5EED0100);
  auto rendered = finger.Render(fpgen::ImpressionRequest{});
  ASSERT_TRUE(rendered.ok());
  const fpgen::GreyImage& image = rendered.value().image();
  std::vector<uint8_t> flat = image.pixels;
  Template tpl(kEngineTemplateMaxBytes);
  int32_t size = 0;
  ASSERT_EQ(EngineEnhanceImage(image.width, image.height, flat, 500, tpl, &size, nullptr), 0);
  tpl.resize(static_cast<std::size_t>(size));
  auto expected = RecordOf(*Unpacked(tpl));

  std::vector<uint8_t> pixels = image.pixels;
  std::vector<uint8_t*> rows;
  for (int y = 0; y < image.height; ++y) rows.push_back(pixels.data() + static_cast<std::size_t>(y) * image.width);
  OwnedRecord out;
  ASSERT_EQ(EngineExtractToRecord(image.width, image.height, rows.data(), 100, &out.record, out.singular.data()), 1);
  EXPECT_EQ(pixels, flat);
  ASSERT_EQ(out.record.count, expected->record.count);
  for (int32_t i = 0; i < out.record.count; ++i) {
    EXPECT_EQ(out.x[i], expected->x[i]);
    EXPECT_EQ(out.y[i], expected->y[i]);
    EXPECT_EQ(out.angle[i], expected->angle[i]);
  }
  EXPECT_EQ(out.record.gridSize, expected->record.gridSize);
  EXPECT_EQ(std::memcmp(out.record.grid, expected->record.grid, sizeof out.record.grid), 0);

  struct Case {
    int32_t width, height, resolution;
    bool nullRows;
    int32_t expected;
  };
  for (const Case& c : {Case{320, 480, 9, false, kEngineBadResolution}, Case{320, 480, 1001, false, kEngineBadResolution},
                        Case{15, 480, 100, false, kEngineBadWorkingSize}, Case{320, 480, 15, false, kEngineBadWorkingSize},
                        Case{320, 480, 100, true, kEngineNullArgument}}) {
    EXPECT_EQ(EngineExtractToRecord(c.width, c.height, c.nullRows ? nullptr : rows.data(), c.resolution, &out.record,
                                    nullptr),
              c.expected)
        << c.width << " x " << c.height << " at " << c.resolution;
  }
}

TEST(EngineGeneralizeRecordsTest, ImpressionsMergeIntoARecordAndRefusalsWriteNothing) {
  StartedEngine engine;
  const auto& fingers = TenFingers();
  int merged = 0;
  for (std::size_t f = 0; f < fingers.size(); ++f) {
    std::vector<std::unique_ptr<OwnedRecord>> in;
    for (int k = 1; k <= 3; ++k) in.push_back(RecordOf(*Unpacked(fingers[f].extracted[k])));
    EngineMinutiaRecord* const records[3] = {&in[0]->record, &in[1]->record, &in[2]->record};
    int32_t* const singulars[3] = {in[0]->singular.data(), in[1]->singular.data(), in[2]->singular.data()};
    OwnedRecord out;
    const int32_t reference = EngineGeneralizeRecords(records, singulars, 3, 40, &out.record, out.singular.data());
    merged += reference >= 0;
    if (f == 0) {
      const int32_t threshold = ReadValue(300, testing::RecordContext());
      OwnedRecord untouched;
      untouched.record.count = -9;
      EXPECT_EQ(EngineGeneralizeRecords(records, singulars, 2, 90, &untouched.record, nullptr), kEngineNoMatch);
      EXPECT_EQ(EngineGeneralizeRecords(nullptr, singulars, 3, 90, &untouched.record, nullptr), kEngineNullArgument);
      EXPECT_EQ(EngineGeneralizeRecords(records, singulars, 3, 90, nullptr, nullptr), kEngineNullArgument);
      EngineMinutiaRecord* const withNull[3] = {&in[0]->record, nullptr, &in[2]->record};
      EXPECT_EQ(EngineGeneralizeRecords(withNull, nullptr, 3, 90, &untouched.record, nullptr), kEngineNullArgument);
      OwnedRecord tooMany;
      tooMany.record.count = 1025;
      EngineMinutiaRecord* const withBad[3] = {&in[0]->record, &tooMany.record, &in[2]->record};
      EXPECT_EQ(EngineGeneralizeRecords(withBad, nullptr, 3, 90, &untouched.record, nullptr), kEngineBadValue);
      EXPECT_EQ(untouched.record.count, -9);
      EXPECT_EQ(ReadValue(300, testing::RecordContext()), threshold) << "no refusal applied the threshold";
    }
  }
  EXPECT_GE(merged, 8);
}

TEST(EngineRecordLifecycle, TheFirstStartMakesTheRecordContextUnderTheFailureRule) {
  for (int64_t n = 1; n <= 2; ++n) {
    testing::FailNthAllocation(n);
    EXPECT_EQ(EngineInit(), kEngineOutOfMemory) << "allocation " << n;
    testing::FailNthAllocation(0);
    EXPECT_EQ(testing::GlobalContext(), nullptr);
    EXPECT_EQ(testing::RecordContext(), nullptr);
    EXPECT_EQ(EngineTerminate(), kEngineNoContext);
  }
  ASSERT_EQ(EngineInit(), 0);
  EXPECT_NE(testing::RecordContext(), nullptr);
  EXPECT_NE(testing::RecordContext(), testing::GlobalContext());
  EXPECT_EQ(EngineFreeContext(testing::RecordContext()), kEngineBadValue);
  EXPECT_EQ(EngineRelease(), 0);
  EXPECT_EQ(testing::RecordContext(), nullptr);
}

}  // namespace
}  // namespace sarn::engine
