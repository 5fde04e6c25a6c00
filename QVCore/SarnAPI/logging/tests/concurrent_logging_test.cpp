// Many threads logging at once: every line reaches the file whole.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "LogFileReader.h"
#include "logging/Logger.h"

namespace sarn::logging {
namespace {

TEST(ConcurrentLogging, EightThreadsWriteWholeLines) {
  constexpr int kThreads = 8;
  constexpr int kLinesEach = 200;
  testing::RemoveLogs();
  Logger::SetMask(15);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      const std::string padding(100 + t * 13, static_cast<char>('a' + t));
      for (int i = 0; i < kLinesEach; ++i) {
        Logger::Info(Logger::Format("thread %d line %d %s end", t, i, padding.c_str()));
      }
    });
  }
  for (auto& thread : threads) thread.join();
  Logger::SetMask(0);

  const auto lines = testing::ReadLines(LogFile(flavours::Core, testing::TemporaryBase()));
  ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLinesEach));
  const std::regex whole(R"(^\d\d/\d\d::\d\d:\d\d:\d\d:\d{3}-> INFO    ::=> thread (\d) line (\d+) ([a-h]+) end$)");
  std::map<int, int> perThread;
  for (const std::string& line : lines) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, whole)) << line;
    const int thread = std::stoi(match[1]);
    EXPECT_EQ(match[3].length(), static_cast<size_t>(100 + thread * 13));
    ++perThread[thread];
  }
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(perThread[t], kLinesEach);
}

}  // namespace
}  // namespace sarn::logging
