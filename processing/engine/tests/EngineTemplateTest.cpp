// The engine template: golden bytes of the writer, round trips under every writer option, and the bounded reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/EngineContext.h"
#include "engine/EngineFeatures.h"
#include "engine/EngineStatus.h"
#include "engine/EngineTemplate.h"

namespace sarn::engine {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Pack(const EngineFeatures& features, const EngineContext& ctx) {
  Bytes out(kEngineTemplateMaxBytes, 0xEE);
  const int32_t length = EnginePackTemplate(features, out, ctx);
  EXPECT_GT(length, 0);
  out.resize(std::max(length, 0));
  return out;
}

std::unique_ptr<EngineFeatures> NewFeatures() { return std::make_unique<EngineFeatures>(); }

// The fixed part of a template without minutiae: flags, header, origin (0, 0), count 0.
Bytes EmptyHead(uint8_t flags, uint8_t header) { return {flags, header, 0x00, 0x08, 0x80, 0x00, 0x00}; }

Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A feature set whose only content is an orientation grid with the given rows.
std::unique_ptr<EngineFeatures> GridOf(const std::vector<std::vector<int>>& rows) {
  auto features = NewFeatures();
  features->orientation.rows = static_cast<int32_t>(rows.size());
  features->orientation.columns = static_cast<int32_t>(rows.at(0).size());
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c) features->orientation.cells[r][c] = static_cast<uint8_t>(rows[r][c]);
  }
  return features;
}

TEST(EngineTemplateWriter, EmptySetPacksToSevenBytes) {
  ContextPtr ctx = NewContext();
  auto features = NewFeatures();
  features->header = 0x5A;
  EXPECT_EQ(Pack(*features, *ctx), EmptyHead(0x00, 0x5A));
}

TEST(EngineTemplateWriter, OrientationRowsCodeAsRunsAndDeltas) {
  ContextPtr ctx = NewContext();
  const int E = kEngineEmptyCell;
  const struct {
    std::vector<std::vector<int>> grid;
    Bytes block;
  } cases[] = {
      {{{5, 5, 5, 5}}, {0x03, 0x00, 0x05, 0x82}},
      {{{5, 6, 7, 8, 9}}, {0x04, 0x00, 0x05, 0xA1, 0x99, 0x99}},
      {{{E, E}, {5, 5}}, {0x01, 0x01, 0xC0, 0x05, 0x05}},
      {{{E, E}, {E, E}, {E, E}, {7, E}}, {0x01, 0x03, 0xE2, 0x07, 0xE0}},
      {{{7, E}, {E, E}, {E, E}}, {0x01, 0x02, 0x07, 0xE0}},
      {{{E, E, E, 3, E, 4}}, {0x05, 0x00, 0xC2, 0x03, 0x7E, 0x04}},
      {{{120, 121, 254, 126, 0}}, {0x04, 0x00, 0x78, 0x7F, 0x7F, 0x7F, 0x00}},
      {{{118, 2, 5, 1, 0}}, {0x04, 0x00, 0x76, 0xA1, 0xCB, 0x47}},
      {{{118, 2, 5, 1}}, {0x03, 0x00, 0x76, 0x02, 0x05, 0x01}},
      {{{100, 40}}, {0x01, 0x00, 0x64, 0x28}},
  };
  for (const auto& c : cases) {
    auto features = GridOf(c.grid);
    EXPECT_EQ(Pack(*features, *ctx), Concat(EmptyHead(0x04, 0), c.block));
  }
}

TEST(EngineTemplateWriter, LongEmptyStretchesAreCutIntoCodesOfAtMostThirtyTwo) {
  ContextPtr ctx = NewContext();
  auto features = NewFeatures();
  features->orientation.columns = 100;
  features->orientation.rows = 40;
  features->orientation.cells[0][99] = 3;   // 99 empty cells before it: 32 + 32 + 32 + 3
  features->orientation.cells[39][0] = 4;   // 38 empty rows before it: 1 + 31, then 6
  const Bytes expected = Concat(EmptyHead(0x04, 0), {99, 39, 0xDF, 0xDF, 0xDF, 0xC2, 0x03, 0xFF, 0xE5, 0x04, 0xE0});
  EXPECT_EQ(Pack(*features, *ctx), expected);
}

TEST(EngineTemplateWriter, MinutiaRecordsAndOrigin) {
  ContextPtr ctx = NewContext();
  auto features = NewFeatures();
  features->header = 3;
  features->minutiae.Append({110, 220, 17, 1, 255});
  features->minutiae.Append({100, 300, 239, 0, 255});
  // Origin (100, 220): y0 + 2048 = 2268 = 0x8DC, x0 + 2048 = 2148 = 0x864.
  const Bytes expected = {0x00, 3, 0xDC, 0x48, 0x86, 0x02, 0x00,
                          // x - x0 = 10, y - y0 = 0, direction 17
                          0x11, 0x00, 0x40, 0x01,
                          // 0, 80, 239
                          0xEF, 0x40, 0x01, 0x00};
  EXPECT_EQ(Pack(*features, *ctx), expected);  // every quality is 255: no quality bytes
  features->minutiae.quality[1] = -1;
  EXPECT_EQ(Pack(*features, *ctx)[0], 0x01) << "none given is not 255";
  features->minutiae.quality[1] = 42;
  const Bytes withQuality = Pack(*features, *ctx);
  EXPECT_EQ(withQuality[0], 0x01);
  EXPECT_EQ(withQuality.size(), 7u + 2 * 5);
  EXPECT_EQ(withQuality[11], 255);
  EXPECT_EQ(withQuality[16], 42);
}

TEST(EngineTemplateWriter, SingularPointsWithTheirTypeCodes) {
  ContextPtr ctx = NewContext();
  auto features = NewFeatures();
  features->singular.Append({4, 5, 6, 1});
  features->singular.Append({4, 6, 7, -1});
  features->singular.Append({5, 5, 8, 2});
  features->singular.Append({6, 5, 9, 7});
  const Bytes all = Pack(*features, *ctx);
  // Origin (4, 5): y0 + 2048 = 0x805, x0 + 2048 = 0x804.
  const Bytes expected = {0x02, 0, 0x05, 0x48, 0x80, 0x00, 0x00, 4,
                          0x06, 0x01, 0x00, 0x00, 0x07, 0x07, 0x00, 0x00,
                          0x08, 0x02, 0x20, 0x00, 0x09, 0x00, 0x40, 0x00};
  EXPECT_EQ(all, expected);
  ASSERT_EQ(EngineSetParameter(10024, 1, ctx.get()), 0);
  const Bytes cores = Pack(*features, *ctx);
  Bytes onlyTheCore(expected.begin(), expected.begin() + 12);
  onlyTheCore[7] = 1;
  EXPECT_EQ(cores, onlyTheCore);
}

TEST(EngineTemplateWriter, MostMinutiaeLimitsTheRecordsWritten) {
  ContextPtr ctx = NewContext();
  ASSERT_EQ(EngineSetParameter(10020, 10, ctx.get()), 0);
  auto features = NewFeatures();
  for (int32_t i = 0; i < 40; ++i) features->minutiae.Append({i, 2 * i, i, 0, 255});
  const Bytes packed = Pack(*features, *ctx);
  EXPECT_EQ(packed[5] | packed[6] << 8, 10);
  EXPECT_EQ(packed.size(), 7u + 10 * 4);
  auto back = NewFeatures();
  ASSERT_EQ(EngineUnpackTemplate(packed, back.get()), static_cast<int32_t>(packed.size()));
  ASSERT_EQ(back->minutiae.Count(), 10);
  EXPECT_EQ(back->minutiae.x[9], 9);
  EXPECT_EQ(back->minutiae.y[9], 18);
}

// A feature set that fills every part of the template to its largest size.
std::unique_ptr<EngineFeatures> WorstCase() {
  auto features = NewFeatures();
  for (int32_t i = 0; i < kEngineMaxMinutiae; ++i) features->minutiae.Append({i, i, i % 240, 0, i % 200});
  for (int32_t i = 0; i < kEngineMaxSingularPoints; ++i) features->singular.Append({i, i, i, 1});
  features->orientation.columns = kEngineGridSide;
  features->orientation.rows = kEngineGridSide;
  for (int32_t r = 0; r < kEngineGridSide; ++r) {
    for (int32_t c = 0; c < kEngineGridSide; ++c) features->orientation.cells[r][c] = (r + c) % 2 == 0 ? 0 : 60;
  }
  return features;
}

TEST(EngineTemplateWriter, TheLargestTemplateIsExactlyTheMaximum) {
  ContextPtr ctx = NewContext();
  EXPECT_EQ(Pack(*WorstCase(), *ctx).size(), static_cast<size_t>(kEngineTemplateMaxBytes));
  EXPECT_EQ(kEngineTemplateMaxBytes, 21770);
}

TEST(EngineTemplateWriter, ASmallerCapacityIsRefusedWithNothingWritten) {
  ContextPtr ctx = NewContext();
  Bytes out(10000, 0xEE);
  EXPECT_EQ(EnginePackTemplate(*WorstCase(), out, *ctx), kEngineBadValue);
  EXPECT_EQ(out, Bytes(10000, 0xEE));
  Bytes almost(kEngineTemplateMaxBytes - 1, 0xEE);
  EXPECT_EQ(EnginePackTemplate(*NewFeatures(), almost, *ctx), kEngineBadValue);
}

TEST(EngineTemplateWriter, CFormResolvesTheGlobalContext) {
  auto features = NewFeatures();
  auto out = std::make_unique<EngineTemplate>();
  EXPECT_EQ(EnginePackTemplate(features.get(), out->bytes, nullptr), kEngineNoContext);
  StartedEngine engine;
  EXPECT_EQ(EnginePackTemplate(features.get(), out->bytes, nullptr), 7);
  EXPECT_EQ(EnginePackTemplate(nullptr, out->bytes, nullptr), kEngineNullArgument);
  EXPECT_EQ(EnginePackTemplate(features.get(), nullptr, nullptr), kEngineNullArgument);
}

// ---- Round trips ----

struct WriterOptions {
  int32_t mostMinutiae, quality, singular, mostSingular, coresOnly, orientation;
};

void Apply(const WriterOptions& options, EngineContext& ctx) {
  ctx.templateMostMinutiae = options.mostMinutiae;
  ctx.templateQualityBytes = options.quality;
  ctx.templateSingular = options.singular;
  ctx.templateMostSingular = options.mostSingular;
  ctx.templateCoresOnly = options.coresOnly;
  ctx.templateOrientation = options.orientation;
}

void FillRow(std::mt19937& random, uint8_t* row, int32_t columns) {
  std::uniform_int_distribution<int> style(0, 5);
  std::uniform_int_distribution<int> orientation(0, 119);
  const int kind = style(random);
  int value = orientation(random);
  for (int32_t c = 0; c < columns; ++c) {
    switch (kind) {
      case 0: row[c] = kEngineEmptyCell; break;
      case 1: row[c] = static_cast<uint8_t>(random() % 256); break;  // every value, 120..254 and 255 included
      case 2: row[c] = static_cast<uint8_t>(value); break;           // one repeated value
      case 3:                                                         // smooth, wrapping steps
        value = (value + static_cast<int>(random() % 16) - 8 + 120) % 120;
        row[c] = static_cast<uint8_t>(value);
        break;
      case 4: row[c] = random() % 3 == 0 ? kEngineEmptyCell : static_cast<uint8_t>(value); break;
      default: row[c] = random() % 4 == 0 ? static_cast<uint8_t>(orientation(random)) : kEngineEmptyCell; break;
    }
  }
}

std::unique_ptr<EngineFeatures> RandomFeatures(std::mt19937& random) {
  auto features = NewFeatures();
  features->header = static_cast<uint8_t>(random());
  std::uniform_int_distribution<int32_t> coordinate(-300, 2400);
  const int32_t minutiae = static_cast<int32_t>(random() % (kEngineMaxMinutiae + 1));
  for (int32_t i = 0; i < minutiae; ++i) {
    const int32_t quality = random() % 5 == 0 ? 255 : static_cast<int32_t>(random() % 257) - 1;
    features->minutiae.Append({coordinate(random), coordinate(random), static_cast<int32_t>(random() % 240),
                               static_cast<int32_t>(random() % 2), quality});
  }
  const int32_t singular = static_cast<int32_t>(random() % (kEngineMaxSingularPoints + 1));
  const int32_t types[] = {1, -1, 2, 0, 5};
  for (int32_t i = 0; i < singular; ++i) {
    features->singular.Append({coordinate(random), coordinate(random), static_cast<int32_t>(random() % 240),
                               types[random() % 5]});
  }
  features->orientation.columns = static_cast<int32_t>(random() % (kEngineGridSide + 1));
  features->orientation.rows = static_cast<int32_t>(random() % (kEngineGridSide + 1));
  for (int32_t r = 0; r < kEngineGridSide; ++r) FillRow(random, features->orientation.cells[r], kEngineGridSide);
  return features;
}

// What the reader must give back for a packed feature set, by the writer's documented changes.
std::unique_ptr<EngineFeatures> Expected(const EngineFeatures& f, const WriterOptions& options) {
  auto e = NewFeatures();
  e->header = f.header;
  const MinutiaList& m = f.minutiae;
  bool anyQuality = false;
  for (int32_t i = 0; i < m.Count(); ++i) anyQuality = anyQuality || m.quality[i] != 255;
  const bool withQuality = options.quality != 0 && anyQuality;
  const bool withSingular = options.singular != 0 && f.singular.Count() > 0;
  const bool withGrid = options.orientation != 0 && f.orientation.columns > 0 && f.orientation.rows > 0;
  int32_t x0 = INT32_MAX;
  int32_t y0 = INT32_MAX;
  for (int32_t i = 0; i < m.Count(); ++i) x0 = std::min(x0, m.x[i]), y0 = std::min(y0, m.y[i]);
  for (int32_t i = 0; withSingular && i < f.singular.Count(); ++i) {
    x0 = std::min(x0, f.singular.x[i]);
    y0 = std::min(y0, f.singular.y[i]);
  }
  if (x0 == INT32_MAX) x0 = y0 = 0;
  x0 = std::clamp(x0, -2048, 2047);
  y0 = std::clamp(y0, -2048, 2047);
  auto fits = [&](int32_t x, int32_t y) { return x - x0 >= 0 && x - x0 <= 2047 && y - y0 >= 0 && y - y0 <= 2047; };
  for (int32_t i = 0; i < m.Count() && e->minutiae.Count() < options.mostMinutiae; ++i) {
    if (!fits(m.x[i], m.y[i])) continue;
    const int32_t quality = withQuality && (m.quality[i] & 0xFF) != 255 ? (m.quality[i] & 0xFF) : -1;
    e->minutiae.Append({m.x[i], m.y[i], m.direction[i], 0, quality});
  }
  for (int32_t i = 0; withSingular && i < f.singular.Count() && e->singular.Count() < options.mostSingular; ++i) {
    const int32_t type = f.singular.type[i];
    if ((options.coresOnly != 0 && type != 1) || !fits(f.singular.x[i], f.singular.y[i])) continue;
    e->singular.Append({f.singular.x[i], f.singular.y[i], f.singular.direction[i],
                        type == 1 || type == 2 || type == -1 ? type : 0});
  }
  if (withGrid) {
    e->orientation.columns = f.orientation.columns;
    e->orientation.rows = f.orientation.rows;
    for (int32_t r = 0; r < f.orientation.rows; ++r) {
      for (int32_t c = 0; c < f.orientation.columns; ++c) {
        const uint8_t cell = f.orientation.cells[r][c];
        e->orientation.cells[r][c] = cell > 120 && cell < 255 ? 127 : cell;
      }
    }
  }
  return e;
}

void ExpectSameFeatures(const EngineFeatures& a, const EngineFeatures& b) {
  EXPECT_EQ(a.header, b.header);
  ASSERT_EQ(a.minutiae.Count(), b.minutiae.Count());
  for (int32_t i = 0; i < a.minutiae.Count(); ++i) {
    ASSERT_EQ(a.minutiae.x[i], b.minutiae.x[i]) << i;
    ASSERT_EQ(a.minutiae.y[i], b.minutiae.y[i]) << i;
    ASSERT_EQ(a.minutiae.direction[i], b.minutiae.direction[i]) << i;
    ASSERT_EQ(a.minutiae.quality[i], b.minutiae.quality[i]) << i;
  }
  ASSERT_EQ(a.singular.Count(), b.singular.Count());
  for (int32_t i = 0; i < a.singular.Count(); ++i) {
    ASSERT_EQ(a.singular.Get(i).x, b.singular.Get(i).x) << i;
    ASSERT_EQ(a.singular.Get(i).y, b.singular.Get(i).y) << i;
    ASSERT_EQ(a.singular.Get(i).direction, b.singular.Get(i).direction) << i;
    ASSERT_EQ(a.singular.Get(i).type, b.singular.Get(i).type) << i;
  }
  EXPECT_EQ(a.orientation.columns, b.orientation.columns);
  EXPECT_EQ(a.orientation.rows, b.orientation.rows);
  for (int32_t r = 0; r < kEngineGridSide; ++r) {
    for (int32_t c = 0; c < kEngineGridSide; ++c) {
      ASSERT_EQ(a.orientation.cells[r][c], b.orientation.cells[r][c]) << r << ", " << c;
    }
  }
}

WriterOptions RandomOptions(std::mt19937& random) {
  const int32_t most[] = {0, 1, 10, 1024, 5000};
  const int32_t mostSingular[] = {0, 3, 64, 100};
  return {most[random() % 5],         static_cast<int32_t>(random() % 3), static_cast<int32_t>(random() % 2),
          mostSingular[random() % 4], static_cast<int32_t>(random() % 2), static_cast<int32_t>(random() % 3)};
}

TEST(EngineTemplateRoundTrip, RandomFeatureSetsUnderRandomWriterOptions) {
  std::mt19937 random(20240);
  ContextPtr ctx = NewContext();
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    auto features = RandomFeatures(random);
    WriterOptions options = round == 0 ? WriterOptions{1024, 1, 1, 64, 0, 1} : RandomOptions(random);
    Apply(options, *ctx);
    const Bytes packed = Pack(*features, *ctx);
    auto back = NewFeatures();
    ASSERT_EQ(EngineUnpackTemplate(packed, back.get()), static_cast<int32_t>(packed.size()));
    ExpectSameFeatures(*back, *Expected(*features, options));
  }
}

TEST(EngineTemplateRoundTrip, TheWorstCaseComesBack) {
  ContextPtr ctx = NewContext();
  auto features = WorstCase();
  const Bytes packed = Pack(*features, *ctx);
  auto back = NewFeatures();
  ASSERT_EQ(EngineUnpackTemplate(packed, back.get()), kEngineTemplateMaxBytes);
  ExpectSameFeatures(*back, *Expected(*features, {1024, 1, 1, 64, 0, 1}));
}

TEST(EngineTemplateRoundTrip, ReadingLeavesTheMinutiaTypesAlone) {
  ContextPtr ctx = NewContext();
  auto features = NewFeatures();
  features->minutiae.Append({1, 2, 3, 1, 4});
  auto back = NewFeatures();
  back->minutiae.type[0] = 9;
  const Bytes packed = Pack(*features, *ctx);
  ASSERT_EQ(EngineUnpackTemplate(packed, back.get()), static_cast<int32_t>(packed.size()));
  EXPECT_EQ(back->minutiae.type[0], 9);
}

// ---- Bounded reader ----

// Reads from a heap copy of exactly the given length, so a read past it is caught by AddressSanitizer.
int32_t UnpackExact(const Bytes& bytes, EngineFeatures* out) {
  auto copy = std::make_unique<uint8_t[]>(bytes.size());
  if (!bytes.empty()) std::memcpy(copy.get(), bytes.data(), bytes.size());
  return EngineUnpackTemplate({copy.get(), bytes.size()}, out);
}

// A set with something in every part, so that every field and record is cut by some prefix.
std::unique_ptr<EngineFeatures> Sample() {
  std::mt19937 random(5);
  auto features = RandomFeatures(random);
  features->minutiae.Truncate(40);
  features->singular.Truncate(5);
  features->orientation.columns = 20;
  features->orientation.rows = 30;
  return features;
}

std::unique_ptr<EngineFeatures> Marked() {
  auto marked = NewFeatures();
  marked->header = 99;
  marked->minutiae.Append({7, 7, 7, 7, 7});
  marked->orientation.columns = 1;
  return marked;
}

void ExpectUnchanged(const EngineFeatures& features) {
  EXPECT_EQ(features.header, 99);
  EXPECT_EQ(features.minutiae.Count(), 1);
  EXPECT_EQ(features.minutiae.x[0], 7);
  EXPECT_EQ(features.orientation.columns, 1);
}

TEST(EngineTemplateReader, EveryProperPrefixIsRefused) {
  ContextPtr ctx = NewContext();
  const Bytes packed = Pack(*Sample(), *ctx);
  ASSERT_GT(packed.size(), 250u);
  auto out = Marked();
  for (size_t length = 0; length < packed.size(); ++length) {
    ASSERT_EQ(UnpackExact(Bytes(packed.begin(), packed.begin() + length), out.get()), kEngineBadValue) << length;
  }
  ExpectUnchanged(*out);
  EXPECT_EQ(UnpackExact(packed, out.get()), static_cast<int32_t>(packed.size()));
}

TEST(EngineTemplateReader, MalformedTemplatesAreRefused) {
  const Bytes head = EmptyHead(0x04, 0);
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"1025 minutiae", {0x00, 0, 0x00, 0x08, 0x80, 0x01, 0x04}},
      {"65 singular points", Concat({0x02, 0, 0x00, 0x08, 0x80, 0x00, 0x00}, {65})},
      {"129 columns", Concat(head, {128, 0, 0xE0})},
      {"129 rows", Concat(head, {0, 128, 0xE0})},
      {"code 121", Concat(head, {1, 0, 121, 0})},
      {"code 125", Concat(head, {1, 0, 125, 0})},
      {"repeat past the row", Concat(head, {2, 0, 5, 0x82})},
      {"deltas past the row", Concat(head, {2, 0, 5, 0xA1, 0x88, 0x88})},
      {"empty cells past the row", Concat(head, {2, 0, 5, 0xC2})},
      {"empty rows past the grid", Concat(head, {2, 1, 5, 0xE2})},
      {"codes end early", Concat(head, {2, 1, 5, 6, 7})},
      {"delta bytes end early", Concat(head, {7, 0, 5, 0xA1, 0x88})},
  };
  for (const auto& c : cases) {
    auto out = Marked();
    EXPECT_EQ(UnpackExact(c.bytes, out.get()), kEngineBadValue) << c.name;
    ExpectUnchanged(*out);
  }
}

TEST(EngineTemplateReader, WellFormedEdgesAreAccepted) {
  const Bytes head = EmptyHead(0x04, 0);
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"last row skipped exactly", Concat(head, {2, 2, 5, 0xE2})},
      {"run to the row's end", Concat(head, {3, 0, 5, 0x82})},
      {"grid ends without a code", Concat(head, {0, 0, 5})},
      {"1024 minutiae", Concat({0x00, 0, 0x00, 0x08, 0x80, 0x00, 0x04}, Bytes(4096, 0))},
  };
  for (const auto& c : cases) {
    auto out = NewFeatures();
    EXPECT_EQ(UnpackExact(c.bytes, out.get()), static_cast<int32_t>(c.bytes.size())) << c.name;
  }
  auto out = NewFeatures();
  ASSERT_EQ(UnpackExact(Concat(head, {2, 2, 5, 0xE2, 0x99}), out.get()), static_cast<int32_t>(head.size() + 4));
  EXPECT_EQ(out->orientation.cells[0][0], 5);
  EXPECT_EQ(out->orientation.cells[2][2], kEngineEmptyCell);
}

TEST(EngineTemplateReader, RandomAndMutatedBytesStayWithinTheirLength) {
  std::mt19937 random(99);
  ContextPtr ctx = NewContext();
  const Bytes packed = Pack(*Sample(), *ctx);
  auto out = NewFeatures();
  for (int round = 0; round < 3000; ++round) {
    Bytes bytes;
    if (round % 2 == 0) {
      bytes.resize(random() % 600);
      for (auto& byte : bytes) byte = static_cast<uint8_t>(random());
      if (!bytes.empty()) bytes[0] &= 0x07;
    } else {
      bytes = packed;
      for (int k = 0; k < 1 + round % 4; ++k) bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
      bytes.resize(bytes.size() - random() % 3);
    }
    const int32_t result = UnpackExact(bytes, out.get());
    ASSERT_TRUE(result == kEngineBadValue || (result > 0 && result <= static_cast<int32_t>(bytes.size())));
    ASSERT_LE(out->minutiae.Count(), kEngineMaxMinutiae);
    ASSERT_LE(out->orientation.columns, kEngineGridSide);
  }
}

TEST(EngineTemplateReader, NullFeatureSetIsRefused) {
  const Bytes head = EmptyHead(0, 0);
  EXPECT_EQ(EngineUnpackTemplate(head, nullptr), kEngineNullArgument);
}

}  // namespace
}  // namespace sarn::engine
