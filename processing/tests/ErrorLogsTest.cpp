#include "processing/ErrorLogs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "platform/folders.h"

namespace sarn::processing {
namespace {

std::string ReadSystemFile(const char* name) {
  std::ifstream in(platform::folders::SystemFolder() / name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ErrorLogs, AsctimeStampInTheCLocale) {
  platform::clock::CalendarTime time;
  time.year = 2026;
  time.month = 5;
  time.day = 3;
  time.hour = 9;
  time.minute = 5;
  time.second = 7;
  time.weekday = 0;
  EXPECT_EQ(AsctimeStamp(time), "Sun May  3 09:05:07 2026\n");
}

TEST(ErrorLogs, EntriesAppendStampAndTextUnchanged) {
  WriteFmrLog("ERROR: in forming FMR");
  WriteFmrLog("second");
  const std::string text = ReadSystemFile(kFmrLogName);
  ASSERT_EQ(text.size(), 25u + 21 + 25 + 6);
  EXPECT_EQ(text.substr(25, 21), "ERROR: in forming FMR");
  EXPECT_EQ(text.substr(text.size() - 6), "second");
  struct stat info {};
  ASSERT_EQ(::stat((platform::folders::SystemFolder() / kFmrLogName).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  WriteFirLog("x\n");
  WriteCxfLog("y");
  EXPECT_EQ(ReadSystemFile(kFirLogName).substr(25), "x\n");
  EXPECT_EQ(ReadSystemFile(kCxfLogName).substr(25), "y");
}

}  // namespace
}  // namespace sarn::processing
