#include <gtest/gtest.h>

#include <filesystem>

#include "fpgen/command_line.h"
#include "fpgen/image_io.h"
#include "test_folder.h"

namespace fpgen {
namespace {

using Arguments = std::vector<std::string>;

Arguments Good() { return {"--seed", "7", "--out", "f.pgm"}; }

Arguments With(Arguments extra) {
  Arguments arguments = Good();
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  return arguments;
}

TEST(CommandLine, RealisticChoosesTheFamilyAndTheFingerStyle) {
  const auto parsed = ParseCommandLine(With({"--realistic", "--plastic", "12", "--wetness", "0.5"}));
  ASSERT_TRUE(parsed.ok()) << parsed.error().Text();
  EXPECT_TRUE(parsed.value().request.variation.realistic);
  EXPECT_EQ(parsed.value().style, FingerStyle::Realistic);
  EXPECT_EQ(parsed.value().request.variation.plastic, 12.0);
  EXPECT_EQ(parsed.value().request.variation.wetness, 0.5);
  EXPECT_EQ(ParseCommandLine(Good()).value().style, FingerStyle::Standard);
}

TEST(CommandLine, DefaultsAndValues) {
  const auto parsed = ParseCommandLine(With({"--impression", "3", "--class", "whorl", "--truth", "t.json",
                                            "--rotation", "-12.5", "--clean"}));
  ASSERT_TRUE(parsed.ok()) << parsed.error().Text();
  const CommandLine& c = parsed.value();
  EXPECT_EQ(c.seed, 7u);
  EXPECT_EQ(c.request.impression, 3);
  EXPECT_EQ(c.request.width, 320);
  EXPECT_EQ(c.request.height, 480);
  EXPECT_EQ(c.fingerClass, FingerClass::Whorl);
  EXPECT_EQ(c.request.variation.rotation, -12.5);
  EXPECT_TRUE(c.request.variation.clean);
  EXPECT_FALSE(c.request.variation.noise.has_value());
  EXPECT_EQ(*c.truth, "t.json");
  EXPECT_TRUE(ParseCommandLine({"--seed", "18446744073709551615", "--out", "x.PNG"}).ok());
}

struct BadCase {
  Arguments arguments;
  const char* option;
};

TEST(CommandLine, BadArgumentsNameTheOption) {
  const BadCase cases[] = {
      {With({"--frobnicate"}), "--frobnicate"},
      {With({"--seed", "8"}), "--seed"},
      {With({"--impression"}), "--impression"},
      {{"--seed", "abc", "--out", "f.pgm"}, "--seed"},
      {{"--seed", "18446744073709551616", "--out", "f.pgm"}, "--seed"},
      {{"--seed", "-1", "--out", "f.pgm"}, "--seed"},
      {With({"--impression", "-1"}), "--impression"},
      {With({"--impression", "1.5"}), "--impression"},
      {With({"--width", "63"}), "--width"},
      {With({"--height", "2001"}), "--height"},
      {With({"--class", "loop"}), "--class"},
      {{"--seed", "1", "--out", "f.bmp"}, "--out"},
      {With({"--truth", "t.xml"}), "--truth"},
      {With({"--noise", "lots"}), "--noise"},
      {With({"--pressure", "2"}), "--pressure"},
      {With({"--master", "--master"}), "--master"},
      {With({"--plastic", "10"}), "--plastic"},
      {With({"--realistic", "--plastic", "31"}), "--plastic"},
      {With({"--realistic", "--dryness", "1.5"}), "--dryness"},
      {With({"--realistic", "--creases", "9"}), "--creases"},
      {With({"--texture", "0.5"}), "--texture"},
      {{"--out", "f.pgm"}, "--seed"},
      {{"--seed", "1"}, "--out"},
  };
  for (const auto& c : cases) {
    const auto parsed = ParseCommandLine(c.arguments);
    ASSERT_FALSE(parsed.ok()) << c.option;
    EXPECT_EQ(parsed.error().subject, c.option) << parsed.error().Text();
  }
}

class CommandLineRun : public ::testing::Test {
 protected:
  std::filesystem::path folder_ = testing::ScratchFolder() / "run";
  void SetUp() override { std::filesystem::create_directories(folder_); }

  int Run(const Arguments& arguments, std::string& error) {
    const auto parsed = ParseCommandLine(arguments);
    EXPECT_TRUE(parsed.ok());
    return RunCommandLine(parsed.value(), error);
  }
};

TEST_F(CommandLineRun, WritesTheImageAndTruthTheSameEachTime) {
  std::string error;
  const auto png = (folder_ / "a.png").string(), truth = (folder_ / "a.txt").string();
  ASSERT_EQ(Run({"--seed", "7", "--impression", "2", "--out", png, "--truth", truth}, error), kExitOk) << error;
  const auto first = ReadFileBytes(png).value();
  const auto firstTruth = ReadFileBytes(truth).value();
  ASSERT_EQ(Run({"--seed", "7", "--impression", "2", "--out", png, "--truth", truth}, error), kExitOk);
  EXPECT_EQ(ReadFileBytes(png).value(), first);
  EXPECT_EQ(ReadFileBytes(truth).value(), firstTruth);
  const auto image = ReadImageFile(png);
  ASSERT_TRUE(image.ok());
  EXPECT_EQ(image.value().width, 320);
  const auto read = ReadTruthFile(truth);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.value().impression, 2);
}

TEST_F(CommandLineRun, MasterIsWrittenWithItsTruth) {
  std::string error;
  const auto pgm = (folder_ / "m.pgm").string(), truth = (folder_ / "m.json").string();
  ASSERT_EQ(Run({"--seed", "3", "--master", "--out", pgm, "--truth", truth}, error), kExitOk) << error;
  const auto read = ReadTruthFile(truth);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.value().impression, kMasterImpression);
  EXPECT_EQ(ReadImageFile(pgm).value().width, read.value().width);
}

TEST_F(CommandLineRun, InputOutputFailureWritesNothing) {
  std::string error;
  const auto pgm = (folder_ / "x.pgm").string();
  const auto truth = (folder_ / "no-such-folder" / "x.txt").string();
  EXPECT_EQ(Run({"--seed", "3", "--out", pgm, "--truth", truth}, error), kExitIoFailure);
  EXPECT_NE(error.find("x.txt"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(pgm));
}

}  // namespace
}  // namespace fpgen
