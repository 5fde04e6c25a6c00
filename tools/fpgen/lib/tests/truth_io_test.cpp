#include <gtest/gtest.h>

#include <fstream>

#include "fpgen/fpgen.h"
#include "test_folder.h"

namespace fpgen {
namespace {

Truth SmallTruth() {
  Truth t;
  t.seed = 18446744073709551615ULL;
  t.impression = 2;
  t.fingerClass = FingerClass::RightLoop;
  t.width = 320;
  t.height = 480;
  t.dx = -3.5;
  t.dy = 0.0;
  t.rotation = 12.3;
  t.cores = {{160.2, 200.0}};
  t.deltas = {{90.0, 350.5}};
  t.minutiae = {{4, 100.5, 200.3, 45, MinutiaType::Ending}, {9, 12.0, 7.1, 359, MinutiaType::Bifurcation}};
  return t;
}

constexpr const char* kSmallText =
    "# fpgen 1 seed=18446744073709551615 impression=2 class=right-loop width=320 height=480 dpi=500 dx=-3.5 dy=0.0 "
    "rotation=12.3\n"
    "core 160.2 200.0\n"
    "delta 90.0 350.5\n"
    "minutia 4 100.5 200.3 45 ending\n"
    "minutia 9 12.0 7.1 359 bifurcation\n";

TEST(TruthText, IsWrittenLineByLine) { EXPECT_EQ(WriteTruthText(SmallTruth()), kSmallText); }

void ExpectSame(const Truth& a, const Truth& b) {
  EXPECT_EQ(WriteTruthText(a), WriteTruthText(b));
  EXPECT_EQ(a.seed, b.seed);
  EXPECT_EQ(a.minutiae.size(), b.minutiae.size());
}

TEST(TruthText, ReadsBackWhatItWrote) {
  const auto read = ReadTruthText(kSmallText);
  ASSERT_TRUE(read.ok()) << read.error().Text();
  ExpectSame(read.value(), SmallTruth());
  EXPECT_DOUBLE_EQ(read.value().minutiae[0].y, 200.3);
  EXPECT_EQ(read.value().minutiae[1].type, MinutiaType::Bifurcation);
}

TEST(TruthJson, ReadsBackWhatItWroteAndMatchesTheText) {
  const std::string json = WriteTruthJson(SmallTruth());
  EXPECT_NE(json.find("\"impression\": 2"), std::string::npos);
  EXPECT_NE(json.find("{\"id\": 9, \"x\": 12.0, \"y\": 7.1, \"angle\": 359, \"type\": \"bifurcation\"}"),
            std::string::npos);
  const auto read = ReadTruthJson(json);
  ASSERT_TRUE(read.ok()) << read.error().Text();
  ExpectSame(read.value(), SmallTruth());
}

TEST(TruthForms, RoundTripARealImpressionAndTheMaster) {
  const Finger finger = Finger::Make(8);
  const auto impression = finger.Render({1, 320, 480, {}});
  ASSERT_TRUE(impression.ok());
  for (const Truth& truth : {impression.value().truth(), finger.MasterTruth()}) {
    const auto text = ReadTruthText(WriteTruthText(truth));
    const auto json = ReadTruthJson(WriteTruthJson(truth));
    ASSERT_TRUE(text.ok() && json.ok());
    ExpectSame(text.value(), truth);
    ExpectSame(json.value(), truth);
  }
  EXPECT_NE(WriteTruthText(finger.MasterTruth()).find("impression=master"), std::string::npos);
}

struct BadText {
  const char* text;
  const char* subject;
};

TEST(TruthText, ReaderNamesTheBadLine) {
  const std::string header = "# fpgen 1 seed=1 impression=0 class=arch width=320 height=480 dpi=500 dx=0 dy=0 rotation=0\n";
  const std::string cases[][2] = {
      {"", "line 1"},
      {"# fpgen 2 seed=1\n", "line 1"},
      {"# fpgen 1 seed=1 impression=0 class=arch width=320 height=480 dpi=500 dx=0 dy=0\n", "line 1"},
      {"# fpgen 1 seed=1 seed=2 impression=0 class=arch width=320 height=480 dpi=500 dx=0 dy=0 rotation=0\n",
       "line 1"},
      {"# fpgen 1 seed=-1 impression=0 class=arch width=320 height=480 dpi=500 dx=0 dy=0 rotation=0\n", "line 1"},
      {"# fpgen 1 seed=1 impression=0 class=loop width=320 height=480 dpi=500 dx=0 dy=0 rotation=0\n", "line 1"},
      {header + "core 1.0\n", "line 2"},
      {header + "core 1 2\nminutia 1 2 3 360 ending\n", "line 3"},
      {header + "minutia 1 2 3 4 spur\n", "line 2"},
      {header + "minutia 1 x 3 4 ending\n", "line 2"},
      {header + "\nridge 1 2\n", "line 3"},
      {header + "minutia 0 2 3 4 ending\n", "line 2"},
  };
  for (const auto& [text, subject] : cases) {
    const auto read = ReadTruthText(text);
    ASSERT_FALSE(read.ok()) << text;
    EXPECT_EQ(read.error().subject, subject) << text << " -> " << read.error().Text();
  }
}

TEST(TruthJson, ReaderRefusesMalformedText) {
  const std::string good = WriteTruthJson(SmallTruth());
  const std::string cases[] = {
      "",
      "{",
      good + "x",
      "{\"format\": \"fpgen\", \"version\": 1}",
      std::string(good).replace(good.find("\"angle\": 45"), 11, "\"angle\": 400"),
      std::string(good).replace(good.find("\"minutiae\""), 10, "\"minutes\""),
      "[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]",
  };
  for (const auto& text : cases) {
    const auto read = ReadTruthJson(text);
    EXPECT_FALSE(read.ok()) << text;
  }
  const auto truncated = ReadTruthJson(good.substr(0, 40));
  ASSERT_FALSE(truncated.ok());
  EXPECT_EQ(truncated.error().subject.rfind("offset ", 0), 0u) << truncated.error().Text();
}

TEST(TruthFile, ChoosesTheFormByExtension) {
  const auto folder = testing::ScratchFolder();
  std::ofstream(folder / "t.txt") << kSmallText;
  std::ofstream(folder / "t.json") << WriteTruthJson(SmallTruth());
  std::ofstream(folder / "t.csv") << kSmallText;
  ASSERT_TRUE(ReadTruthFile(folder / "t.txt").ok());
  ASSERT_TRUE(ReadTruthFile(folder / "t.json").ok());
  EXPECT_FALSE(ReadTruthFile(folder / "t.csv").ok());
  EXPECT_FALSE(ReadTruthFile(folder / "missing.txt").ok());
}

}  // namespace
}  // namespace fpgen
