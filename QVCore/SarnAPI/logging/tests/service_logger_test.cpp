// The service's build of the Logger: its own folder, file and stamp, and mask 9 letting every level through.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LogFileReader.h"
#include "logging/Logger.h"
#include "platform/clock.h"
#include "platform/testing/ScopedEnvironment.h"

namespace sarn::logging {
namespace {

using namespace std::chrono;

TEST(ServiceLogger, MaskNineWritesEveryLevelWithoutMilliseconds) {
  platform::testing::ScopedEnvironment zone("TZ", "UTC");
  tzset();
  platform::clock::ScopedFixedClock clock(platform::clock::TimePoint(seconds(1772892309) + milliseconds(42)));
  testing::RemoveLogs();
  Logger::SetMask(9);
  Logger::Debug("$WinService$ d");
  Logger::Info("$WinService$ i");
  Logger::Warning("$WinService$ w");
  Logger::Error("$WinService$ e");
  const auto lines = testing::ReadLines(LogFile(flavours::Service, testing::TemporaryBase()));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "07/03::14:05:09:: DEBUG   ::=> $WinService$ d");
  EXPECT_EQ(lines[1], "07/03::14:05:09:: INFO    ::=> $WinService$ i");
  EXPECT_EQ(lines[2], "07/03::14:05:09:: WARNING ::=> $WinService$ w");
  EXPECT_EQ(lines[3], "07/03::14:05:09:: ERROR   ::=> $WinService$ e");
  EXPECT_EQ(Logger::Format("%s", std::string(2000, 'y').c_str()).size(), 1024u);
}

// The service's file rolls over before it passes 8 MiB; three rolled files are kept, the oldest dropped.
TEST(ServiceLogger, RollsOverAtItsSizeKeepingThree) {
  testing::RemoveLogs();
  Logger::SetMask(9);
  const auto file = LogFile(flavours::Service, testing::TemporaryBase());
  const std::string text(1000, 'r');
  const std::uintmax_t limit = flavours::Service.rollBytes;
  // Enough lines for four and a half files.
  const std::size_t lines = static_cast<std::size_t>(limit * 9 / 2 / text.size());
  for (std::size_t i = 0; i < lines; ++i) Logger::Info(text);
  Logger::Info("$WinService$ the last line");
  namespace fs = std::filesystem;
  for (const char* suffix : {"", ".1", ".2", ".3"}) {
    const fs::path rolled = file.string() + suffix;
    ASSERT_TRUE(fs::exists(rolled)) << suffix;
    EXPECT_LE(fs::file_size(rolled), limit) << suffix;
  }
  EXPECT_FALSE(fs::exists(file.string() + ".4"));
  const auto current = testing::ReadLines(file);
  ASSERT_FALSE(current.empty());
  EXPECT_NE(current.back().find("the last line"), std::string::npos);
}

}  // namespace
}  // namespace sarn::logging
