#include "processing/ProcessingLog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace sarn::processing {
namespace {

namespace fs = std::filesystem;
using platform::clock::ScopedFixedClock;

class ProcessingLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = fs::path(std::getenv("SARN_TEST_DIR")) / "cwd";
    fs::create_directories(work_);
    ASSERT_EQ(::chdir(work_.c_str()), 0);
  }
  fs::path LogFolder() const { return work_ / "Log"; }
  std::string Read(const fs::path& file) const {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void MakeCurrentFile(std::size_t size) {
    fs::create_directories(LogFolder());
    std::ofstream(LogFolder() / "CXFLog.log", std::ios::binary) << std::string(size, 'x');
  }
  fs::path work_;
};

TEST_F(ProcessingLogTest, SwitchedOffTouchesNothing) {
  WriteProcessingLog("Start of Extraction Process", 0);
  WriteProcessingLog("Start of Extraction Process", 2);
  EXPECT_FALSE(fs::exists(LogFolder()));
}

TEST_F(ProcessingLogTest, StampIsLocalTimeWithoutLeadingZeros) {
  platform::clock::CalendarTime t;
  t.year = 2026;
  t.month = 5;
  t.day = 3;
  t.hour = 9;
  t.minute = 5;
  t.second = 7;
  t.millisecond = 42;
  EXPECT_EQ(ProcessingLogStamp(t), "[5/3/2026 - 9:5:7:42]");
  const auto when = std::chrono::sys_days{std::chrono::year{2026} / 5 / 3} + std::chrono::hours(9) +
                    std::chrono::minutes(5) + std::chrono::seconds(7) + std::chrono::milliseconds(42);
  ScopedFixedClock clock(when);
  WriteProcessingLog("Start of NFIQ Process", 1);
  const std::string text = Read(LogFolder() / "CXFLog.log");
  EXPECT_EQ(text, ProcessingLogStamp(platform::clock::ToLocal(when)) + "Start of NFIQ Process\n");
}

TEST_F(ProcessingLogTest, RollsOverAtTheLimitWithTheNextFreeNumber) {
  // 2026-05-04 00:30 UTC.
  const auto when = std::chrono::sys_days{std::chrono::year{2026} / 5 / 4} + std::chrono::minutes(30);
  ScopedFixedClock clock(when);
  MakeCurrentFile(79999);
  WriteProcessingLog("a", 1);
  EXPECT_GT(fs::file_size(LogFolder() / "CXFLog.log"), 79999u);
  EXPECT_FALSE(fs::exists(LogFolder() / "Veltra-4-5-2026-1.log"));

  MakeCurrentFile(80000);
  WriteProcessingLog("b", 1);
  EXPECT_EQ(fs::file_size(LogFolder() / "Veltra-4-5-2026-1.log"), 80000u);
  EXPECT_EQ(Read(LogFolder() / "CXFLog.log").back(), '\n');
  EXPECT_LT(fs::file_size(LogFolder() / "CXFLog.log"), 100u);

  MakeCurrentFile(80000);
  WriteProcessingLog("c", 1);
  EXPECT_TRUE(fs::exists(LogFolder() / "Veltra-4-5-2026-2.log"));
  EXPECT_EQ(fs::file_size(LogFolder() / "Veltra-4-5-2026-1.log"), 80000u);
}

}  // namespace
}  // namespace sarn::processing
