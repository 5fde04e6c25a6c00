// Words, texts, decimal numbers and the mapping of plug-in codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/DecimalText.h"
#include "protocol/PipeCodec.h"
#include "protocol/PipeWords.h"
#include "protocol/ServiceResultCode.h"

namespace sarn::protocol {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(DecimalText, FollowsAtoiAndClampsToInt32) {
  const std::vector<std::pair<std::string, std::int32_t>> cases = {
      {"0", 0},           {"-851", -851},      {"  42abc", 42},     {"+7", 7},
      {"", 0},            {"abc", 0},          {"-", 0},            {"\t\n-3", -3},
      {"2147483647", 2147483647},              {"2147483648", 2147483647},
      {"-2147483648", -2147483647 - 1},        {"-99999999999999999999", -2147483647 - 1},
      {"99999999999999999999999", 2147483647}, {"12 34", 12},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ParseDecimal(text), value) << '"' << text << '"';
  EXPECT_EQ(FormatDecimal(-858), "-858");
}

TEST(CommandWords, ParseOnlyTheEightWordsExactly) {
  EXPECT_EQ(ParseCommand("SCNISCON"), Command::Status);
  EXPECT_EQ(ParseCommand("SCNCAPIMG"), Command::Capture);
  EXPECT_EQ(ParseCommand("SCNCAPIMGPRV"), Command::Preview);
  EXPECT_EQ(ParseCommand("SCNGETIMG"), Command::GetImage);
  EXPECT_EQ(ParseCommand("SCNSTOPSCN"), Command::Stop);
  EXPECT_EQ(ParseCommand("SCNWRDATA"), Command::Write);
  EXPECT_EQ(ParseCommand("SCNRDDATA"), Command::Read);
  EXPECT_EQ(ParseCommand("SCNDELDATA"), Command::Delete);
  for (const char* other : {"", "scniscon", "SCNISCON ", "SCNCAPIM", "X"}) {
    EXPECT_EQ(ParseCommand(other), Command::Invalid) << other;
  }
  EXPECT_TRUE(RunsAtOnce(Command::Status));
  EXPECT_TRUE(RunsAtOnce(Command::Stop));
  EXPECT_FALSE(RunsAtOnce(Command::Capture));
  EXPECT_FALSE(RunsAtOnce(Command::Invalid));
}

TEST(CommandMessages, TakeTheLeadingCStringOnly) {
  EXPECT_EQ(CommandTextOf(Bytes(std::string_view("SCNISCON\0junk", 13))), "SCNISCON");
  EXPECT_EQ(CommandTextOf(Bytes(std::string_view("\0", 1))), "");
  EXPECT_FALSE(CommandTextOf(Bytes("SCNISCON")).has_value());
  EXPECT_FALSE(CommandTextOf({}).has_value());
}

TEST(TextMessages, StopAtTheNulOrTheLimit) {
  EXPECT_EQ(TextOf(Bytes("-851"), 1024), "-851");
  EXPECT_EQ(TextOf(Bytes(std::string_view("12\0" "34", 5)), 1024), "12");
  EXPECT_EQ(TextOf(Bytes("123456"), 4), "1234");
}

TEST(WireTexts, HaveTheirWireLengths) {
  EXPECT_EQ(texts::kPreviewAck.size(), 11u);
  EXPECT_EQ(texts::kWriteAck.size(), 12u);
  EXPECT_EQ(texts::kReadAck.size(), 11u);
  EXPECT_EQ(texts::kStopped.size(), 10u);
  EXPECT_EQ(texts::kNotStarted.size(), 11u);
}

TEST(ResultMapping, FollowsThePluginCodeTable) {
  struct Case { int plugin; std::int32_t storage; std::int32_t read; std::int32_t capture; };
  const std::vector<Case> cases = {
      {0, 0, 0, 0},          {1005, -851, -851, 11}, {19, -851, -851, 11}, {46, -858, -858, 11},
      {77, 77, -859, 11},    {79, 79, -860, 11},     {-212, -212, -212, -861}, {5, 5, 5, 11},
      {12, 12, 12, -851},
      // The capture codes by their names: only success, the rejection and the scanner gone have their own status.
      {scanner::kPluginSuccess, 0, 0, 0},
      {scanner::kPluginCaptureRejected, -212, -212, -861},
      {scanner::kPluginScannerGone, 12, 12, -851},
      {scanner::kPluginFailed, -1, -1, 11},
      {scanner::kPluginCaptureTimedOut, 11, 11, 11},
      {scanner::kPluginCaptureStopped, 21, 21, 11},
      {scanner::kPluginCaptureStartFailed, 22, 22, 11},
      {scanner::kPluginQueryFailed, -200, -200, 11},
      {scanner::kPluginInitialiseFailed, -201, -201, 11},
      {scanner::kPluginCalibrationFailed, -202, -202, 11},
      {scanner::kPluginAlreadyInitialised, -203, -203, 11},
      {scanner::kPluginNotInitialised, -204, -204, 11},
      {scanner::kPluginCaptureModeRefused, -207, -207, 11},
      {scanner::kPluginLedFailed, -606, -606, 11},
      // The storage codes by their names.
      {scanner::kPluginNoDevice, -851, -851, 11},
      {scanner::kPluginNotConnected, -851, -851, 11},
      {scanner::kPluginStorageFull, -858, -858, 11},
      {scanner::kPluginReadCode77, 77, -859, 11},
      {scanner::kPluginReadCode79, 79, -860, 11},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MapStorageResult(c.plugin), c.storage) << c.plugin;
    EXPECT_EQ(MapReadResult(c.plugin), c.read) << c.plugin;
    EXPECT_EQ(MapCaptureResult(c.plugin), c.capture) << c.plugin;
  }
}

TEST(ImageGeometry, FitsOnlyWithinTheRecord) {
  EXPECT_TRUE(ImageGeometryFits(400, 500, 1024));
  EXPECT_TRUE(ImageGeometryFits(0, 0, 0));
  EXPECT_FALSE(ImageGeometryFits(1000, 1000, 10));
  EXPECT_FALSE(ImageGeometryFits(400, 501, 10));
  EXPECT_FALSE(ImageGeometryFits(-1, -200000, 10));
  EXPECT_FALSE(ImageGeometryFits(2147483647, 2147483647, 10));
  EXPECT_FALSE(ImageGeometryFits(10, 10, 1025));
  EXPECT_FALSE(ImageGeometryFits(10, 10, -1));
}

}  // namespace
}  // namespace sarn::protocol
