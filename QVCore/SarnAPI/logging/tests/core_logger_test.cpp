// The core's build of the Logger, writing real files below the test's private temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LogFileReader.h"
#include "logging/Logger.h"
#include "platform/clock.h"
#include "platform/testing/ScopedEnvironment.h"

namespace sarn::logging {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using platform::testing::ScopedEnvironment;
using testing::ReadLines;
using testing::TemporaryBase;

// 2026-03-07 14:05:09.042 UTC.
const platform::clock::TimePoint kSample = platform::clock::TimePoint(seconds(1772892309) + milliseconds(42));

class CoreLoggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::RemoveLogs();
    Logger::SetMask(0);
  }
  void TearDown() override { Logger::SetMask(0); }
  fs::path LogFile() const { return LogFile(TemporaryBase()); }
  static fs::path LogFile(const fs::path& base) { return sarn::logging::LogFile(flavours::Core, base); }

  ScopedEnvironment zone_{"TZ", "UTC"};
  platform::clock::ScopedFixedClock clock_{kSample};
};

TEST_F(CoreLoggerTest, MaskZeroCreatesNeitherFolderNorFile) {
  Logger::Debug("d");
  Logger::Info("i");
  Logger::Warning("w");
  Logger::Error("e");
  EXPECT_FALSE(fs::exists(TemporaryBase() / "Talvenic Morvane"));
}

TEST_F(CoreLoggerTest, MaskEightWritesOnlyErrors) {
  Logger::SetMask(8);
  Logger::Debug("$QVCore$ debug");
  Logger::Info("$QVCore$ info");
  Logger::Warning("$QVCore$ warning");
  Logger::Error("$QVCore$ error");
  const auto lines = ReadLines(LogFile());
  ASSERT_EQ(lines.size(), 1u);
  tzset();
  EXPECT_EQ(lines[0], "07/03::14:05:09:042-> ERROR   ::=> $QVCore$ error");
}

TEST_F(CoreLoggerTest, WriteIgnoresTheMaskAndOtherLevelsHaveNoTag) {
  tzset();
  Logger::Write(3, "no tag here");
  Logger::Write(kLevelWarning, "tagged");
  const auto lines = ReadLines(LogFile());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "07/03::14:05:09:042-> no tag here");
  EXPECT_EQ(lines[1], "07/03::14:05:09:042-> WARNING ::=> tagged");
}

TEST_F(CoreLoggerTest, FallsBackToTheSystemFolderWhenTheTemporaryFolderIsRefused) {
  const fs::path scratch = platform::testing::FreshFolder("fallback");
  fs::create_directory(scratch / "real");
  fs::create_directory_symlink(scratch / "real", scratch / "link");
  ScopedEnvironment temp("SARN_TEMP_DIR", (scratch / "link").string());
  ScopedEnvironment system("SARN_SYSTEM_DIR", (scratch / "system").string());
  Logger::SetMask(15);
  Logger::Info("to the system folder");
  Logger::Info("and again");
  // The refusal is told once, in the system folder's log, before the lines that went there.
  const auto lines = ReadLines(LogFile(scratch / "system"));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("the log folder is refused"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find((scratch / "link").string()), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("to the system folder"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(scratch / "real"));
}

TEST_F(CoreLoggerTest, FileDeletedWhileRunningIsCreatedAnew) {
  Logger::SetMask(15);
  Logger::Info("one");
  fs::remove_all(TemporaryBase() / "Talvenic Morvane");
  Logger::Info("two");
  const auto lines = ReadLines(LogFile());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("two"), std::string::npos);
}

TEST_F(CoreLoggerTest, UnwritableFileDropsTheLineQuietly) {
  fs::create_directories(LogFile());  // a folder where the file should be
  Logger::SetMask(15);
  Logger::Error("dropped");
  EXPECT_TRUE(fs::is_directory(LogFile()));
}

TEST_F(CoreLoggerTest, CoreLogTypeRuleKeepsTheMaskForUnknownValues) {
  Logger::SetLogType(2);
  EXPECT_EQ(Logger::Mask(), 8);
  Logger::SetLogType(5);
  EXPECT_EQ(Logger::Mask(), 8);
  Logger::SetLogType(1);
  EXPECT_EQ(Logger::Mask(), 15);
  Logger::SetLogType(0);
  EXPECT_EQ(Logger::Mask(), 0);
}

TEST_F(CoreLoggerTest, FormatCutsAtTheFlavoursLimit) {
  const std::string longText(800, 'x');
  const std::string formatted = Logger::Format("%s|%d", longText.c_str(), 7);
  EXPECT_EQ(formatted.size(), 500u);
  EXPECT_EQ(Logger::Format("%s %d", "serial", 42), "serial 42");
}

}  // namespace
}  // namespace sarn::logging
