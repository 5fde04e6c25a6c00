// The service's build of the Logger: its own folder, file and stamp, and mask 9 letting every level through.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace sarn::logging
