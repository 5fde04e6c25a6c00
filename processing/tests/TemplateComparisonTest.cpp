#include "processing/TemplateComparison.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "TestRecords.h"

namespace sarn::processing {
namespace {

using namespace testing;

// Writes a sound header for the bytes of a one-view record: 400 x 500 pixels at 197 pixels per centimetre.
void SetHeader(std::vector<std::uint8_t>& bytes) {
  std::memcpy(bytes.data(), "FMR\0 20\0", 8);
  const std::size_t length = bytes.size();
  bytes[8] = static_cast<std::uint8_t>(length >> 24);
  bytes[9] = static_cast<std::uint8_t>(length >> 16);
  bytes[10] = static_cast<std::uint8_t>(length >> 8);
  bytes[11] = static_cast<std::uint8_t>(length);
  const std::uint8_t geometry[] = {0x01, 0x90, 0x01, 0xF4, 0, 197, 0, 197};
  std::memcpy(bytes.data() + 14, geometry, sizeof geometry);
  bytes[22] = 1;
}

// A record of `count` minutiae with the given quality for minutia i.
std::vector<std::uint8_t> Record(int count, int (*quality)(int) = [](int) { return 50; }) {
  std::vector<std::uint8_t> bytes(28, 0);
  bytes[27] = static_cast<std::uint8_t>(count);
  for (int i = 0; i < count; ++i) {
    const int x = 10 + 3 * i;
    const int y = 400 - i;
    bytes.insert(bytes.end(), {static_cast<std::uint8_t>(0x40 | x >> 8), static_cast<std::uint8_t>(x),
                               static_cast<std::uint8_t>(y >> 8), static_cast<std::uint8_t>(y),
                               static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(quality(i))});
  }
  bytes.insert(bytes.end(), {0, 0});
  SetHeader(bytes);
  return bytes;
}

class TemplateComparisonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Scores the number of probe minutiae that the gallery holds at the same place and angle.
    Seams().matchScore = [this](const MatcherList& probe, const MatcherList& gallery) {
      lastProbe_ = probe;
      int equal = 0;
      for (std::size_t i = 0; i < probe.x.size(); ++i)
        for (std::size_t j = 0; j < gallery.x.size(); ++j)
          equal += probe.x[i] == gallery.x[j] && probe.y[i] == gallery.y[j] && probe.theta[i] == gallery.theta[j];
      return equal;
    };
    FmrSecurityThreshold.store(kDefaultFmrSecurityThreshold);
  }
  int Score(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    return GetScore(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()));
  }
  ScopedSeams seams_;
  MatcherList lastProbe_;
};

TEST_F(TemplateComparisonTest, MinutiaBytesInMatcherUnits) {
  std::vector<std::uint8_t> record(28, 0);
  record[27] = 2;
  record.insert(record.end(), {0x41, 0x2C, 0x00, 0xC8, 0x40, 0x3C, 0x81, 0x2C, 0x40, 0xC8, 0xFF, 0x00, 0, 0});
  SetHeader(record);
  FmrMinutiaeTable table;
  ASSERT_EQ(FmrToXyt(record.data(), static_cast<int>(record.size()), &table), 1);
  EXPECT_EQ(table.x[0], 300);
  EXPECT_EQ(table.y[0], 200);
  EXPECT_EQ(table.type[0], 1);
  EXPECT_EQ(table.theta[0], 90);
  EXPECT_EQ(table.quality[0], 60);
  EXPECT_EQ(table.type[1], 2);
  EXPECT_EQ(table.y[1], 200);
  EXPECT_EQ(table.theta[1], 359);
  EXPECT_EQ(table.quality[1], 0);
  table.count = 10;
  for (int i = 2; i < 10; ++i) { table.x[i] = 400 + i; table.theta[i] = 180; }
  auto list = PruneXyt(table);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->theta[1], -1);
  EXPECT_EQ(list->theta[2], 180);
}

TEST_F(TemplateComparisonTest, ScoresAndCodes) {
  const auto twenty = Record(20);
  EXPECT_EQ(Score(twenty, twenty), 20);
  EXPECT_EQ(Score(Record(9), twenty), -103);
  EXPECT_EQ(Score(Record(0), twenty), -101);
  EXPECT_EQ(Score(twenty, Record(0)), -101);
  EXPECT_EQ(GetScore(twenty.data(), 27, twenty.data(), 27), -101);
  EXPECT_EQ(GetScore(twenty.data(), 28 + 6 * 20 - 1, twenty.data(), 150), -101);
  auto many = Record(201);
  EXPECT_EQ(Score(many, twenty), -103);
}

// A record whose header does not hold up is not a record: each destroyed field gives -101 on either side.
TEST_F(TemplateComparisonTest, DestroyedHeaderFieldsAreNotARecord) {
  const auto good = Record(20);
  struct Case {
    const char* field;
    std::size_t offset;
    std::uint8_t value;
  };
  const std::vector<Case> cases = {
      {"magic", 0, 'X'},       {"magic end", 3, '!'},   {"version", 5, '1'},    {"version end", 7, 'x'},
      {"length past the bytes", 10, 0xFF}, {"length short of the minutiae", 11, 30},
      {"length zero", 11, 0},  {"view count", 22, 0},   {"width", 15, 0},       {"height", 17, 0},
      {"x resolution", 19, 0}, {"y resolution", 21, 0},
  };
  for (const Case& c : cases) {
    auto bad = good;
    if (std::string(c.field) == "width" || std::string(c.field) == "height" ||
        std::string(c.field).find("resolution") != std::string::npos) {
      bad[c.offset - 1] = 0;
    }
    if (std::string(c.field) == "length zero") bad[10] = 0;
    bad[c.offset] = c.value;
    EXPECT_EQ(Score(bad, good), kScoreNoMinutiae) << c.field;
    EXPECT_EQ(Score(good, bad), kScoreNoMinutiae) << c.field;
  }
  // More bytes than the record holds are fine; the record library's own records score.
  auto padded = good;
  padded.resize(good.size() + 100, 0xEE);
  EXPECT_EQ(Score(padded, good), 20);
  const auto library = MakeFmrBytes(30);
  EXPECT_GE(Score(library, library), 0);
}

TEST_F(TemplateComparisonTest, MoreThan150MinutiaeKeepTheBestQualities) {
  // Minutiae 0..9 have the lowest quality and are dropped.
  const auto record = Record(160, [](int i) { return i < 10 ? 1 : 100; });
  EXPECT_EQ(Score(record, record), 150);
  ASSERT_EQ(lastProbe_.x.size(), 150u);
  EXPECT_EQ(lastProbe_.x.front(), 10 + 3 * 10);
  EXPECT_TRUE(std::is_sorted(lastProbe_.x.begin(), lastProbe_.x.end()));
}

TEST_F(TemplateComparisonTest, SecurityLevelsAndMatchDecision) {
  struct Level {
    int level;
    int threshold;
  };
  for (Level l : {Level{0, 30}, {30, 30}, {31, 35}, {46, 35}, {47, 47}, {100, 47}}) {
    SetFmrSecurityLevel(l.level);
    EXPECT_EQ(FmrSecurityThreshold.load(), l.threshold) << l.level;
  }
  SetFmrSecurityLevel(35);
  const auto exactly35 = Record(35);
  const auto r36 = Record(36);
  EXPECT_EQ(MatchFmrPair(exactly35.data(), 250, exactly35.data(), 250), 0);
  EXPECT_EQ(MatchFmrPair(r36.data(), 250, r36.data(), 250), 1);
}

TEST_F(TemplateComparisonTest, TemplatesRawOrBase64) {
  const auto raw = Record(40);
  const std::string text = Base64Encode(raw);
  ASSERT_EQ(text.substr(0, 3), "Rk1");
  const auto* textBytes = reinterpret_cast<const std::uint8_t*>(text.c_str());
  const int n = static_cast<int>(raw.size());
  EXPECT_EQ(CompareFmrTemplates(raw.data(), n, raw.data(), n), 1);
  EXPECT_EQ(CompareFmrTemplates(raw.data(), n, textBytes, static_cast<int>(text.size())), 1);
  EXPECT_EQ(CompareFmrTemplates(textBytes, static_cast<int>(text.size()), raw.data(), n), 1);
  const std::uint8_t other[] = "XYZ";
  EXPECT_EQ(CompareFmrTemplates(raw.data(), n, other, 3), -116);
  EXPECT_EQ(CompareFmrTemplates(raw.data(), n, nullptr, 3), -14);
  const std::string broken = "Rk1S!!!!";
  EXPECT_EQ(CompareFmrTemplates(raw.data(), n, reinterpret_cast<const std::uint8_t*>(broken.c_str()), 8), -101);
  const std::string notRecord = Base64Encode(std::vector<std::uint8_t>{'F', 'M', 'X', 1, 2, 3});
  std::vector<std::uint8_t> output(kDecodedTemplateBytes);
  int length = -1;
  EXPECT_EQ(::DecodeFmrText(output.data(), &length, notRecord.c_str()), -101);
  EXPECT_EQ(::DecodeFmrText(output.data(), &length, "XYZ"), -116);
  EXPECT_EQ(::DecodeFmrText(output.data(), &length, text.c_str()), 1);
  EXPECT_EQ(length, n);
  EXPECT_EQ(::DecodeFmrText(output.data(), &length, "FMR"), 0);
  EXPECT_EQ(length, 0);
  const std::string huge = "Rk1S" + Base64Encode(std::vector<std::uint8_t>(20000, 7));
  EXPECT_EQ(::DecodeFmrText(output.data(), &length, huge.c_str()), -115);
  EXPECT_EQ(length, 0);
}

TEST_F(TemplateComparisonTest, Base64Routines) {
  char text[16];
  const std::uint8_t bytes[] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(Base64EncodeText(bytes, 4, text), 1);
  EXPECT_STREQ(text, "YWJjZA==");
  EXPECT_EQ(Base64EncodeText(bytes, 2, text), 1);
  EXPECT_STREQ(text, "YWI=");
  std::uint8_t out[16];
  int count = -1;
  EXPECT_EQ(Base64DecodeText("YWJjZA==", out, &count), 1);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(Base64DecodeText("", out, &count), 1);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(Base64DecodeText("Y", out, &count), 0);
  EXPECT_EQ(Base64DecodeText("YW=j", out, &count), 0);
  EXPECT_EQ(Base64DecodeText("YQ==YWJj", out, &count), 0);
  EXPECT_EQ(Base64DecodeText("YWJjZ", out, &count), 0);
  EXPECT_TRUE(IsBase64Char('+'));
  EXPECT_FALSE(IsBase64Char('='));
  const std::string header = Base64Encode(std::vector<std::uint8_t>{'0', '0', '0', '0', '0', '0', '0', '0', '0',
                                                                    '0', '0', '0', '0', '0', '0', '1', '2', '3'});
  ASSERT_EQ(header.size(), 24u);
  const std::string whole = header + "YWJj";
  long number = 0;
  EXPECT_EQ(Base64DecodeWithHeader(whole.c_str(), static_cast<int>(whole.size()), out, &count, &number), 1);
  EXPECT_EQ(number, 123);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(Base64DecodeWithHeader(header.c_str(), 24, out, &count, nullptr), 1);
  EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace sarn::processing
