#include "platform/clock.h"

#include <gtest/gtest.h>

#include <ctime>

#include "platform/testing/ScopedEnvironment.h"

namespace clk = sarn::platform::clock;
using namespace std::chrono;

namespace {

// 2026-03-07 14:05:09.042 UTC, a Saturday.
const clk::TimePoint kSample = clk::TimePoint(seconds(1772892309) + milliseconds(42));

class ClockInZone : public ::testing::Test {
 protected:
  void Use(const char* zone) {
    zone_.emplace("TZ", zone);
    tzset();
  }
  void TearDown() override {
    zone_.reset();
    tzset();
  }
  std::optional<sarn::platform::testing::ScopedEnvironment> zone_;
};

TEST_F(ClockInZone, UtcAndLocalFieldsToTheMillisecond) {
  Use("Asia/Kolkata");
  const clk::CalendarTime utc = clk::ToUtc(kSample);
  EXPECT_EQ(utc.year, 2026);
  EXPECT_EQ(utc.month, 3);
  EXPECT_EQ(utc.day, 7);
  EXPECT_EQ(utc.hour, 14);
  EXPECT_EQ(utc.minute, 5);
  EXPECT_EQ(utc.second, 9);
  EXPECT_EQ(utc.millisecond, 42);
  EXPECT_EQ(utc.weekday, 6);

  const clk::CalendarTime local = clk::ToLocal(kSample);
  EXPECT_EQ(local.hour, 19);
  EXPECT_EQ(local.minute, 35);
  EXPECT_EQ(local.millisecond, 42);
}

TEST_F(ClockInZone, MillisecondNeverNegativeBeforeTheEpoch) {
  Use("UTC");
  const clk::CalendarTime before = clk::ToUtc(clk::TimePoint(milliseconds(-1)));
  EXPECT_EQ(before.year, 1969);
  EXPECT_EQ(before.second, 59);
  EXPECT_EQ(before.millisecond, 999);
}

TEST(Clock, FixedForTestingThenRestored) {
  {
    clk::ScopedFixedClock fixed(kSample);
    EXPECT_EQ(clk::Now(), kSample);
    EXPECT_EQ(clk::UtcNow().millisecond, 42);
  }
  const auto now = clk::Now();
  EXPECT_GT(now, kSample);
  EXPECT_LT(now - system_clock::now(), seconds(5));
}

}  // namespace
