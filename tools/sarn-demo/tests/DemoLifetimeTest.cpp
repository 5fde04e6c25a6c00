// The demo's capture service never outlives the demo, however the demo ends.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

extern char** environ;

namespace sarn::demo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Polls `condition` until it holds or 20 s have passed.
template <typename Condition>
bool WaitFor(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// True when `pid` has ended (gone, or a zombie nobody reaped yet).
bool Ended(pid_t pid) {
  const std::string stat = ReadText("/proc/" + std::to_string(pid) + "/stat");
  if (stat.empty()) return true;
  const auto close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
}

TEST(DemoLifetime, AKilledDemoTakesItsServiceAlong) {
  const fs::path work = fs::path(std::getenv("SARN_TEST_DIR"));
  const fs::path folder = work / "demo";
  const fs::path out = work / "demo.out";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const std::string program = SARN_TEST_DEMO;
  const std::string folderText = folder.string();
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("--folder"),
                  const_cast<char*>(folderText.c_str()), nullptr};
  pid_t demo = -1;
  ASSERT_EQ(posix_spawn(&demo, program.c_str(), &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);

  const std::string started = "Capture service: started, process ";
  ASSERT_TRUE(WaitFor([&] { return ReadText(out).find(started) != std::string::npos; })) << ReadText(out);
  const std::string text = ReadText(out);
  const pid_t service = std::atoi(text.c_str() + text.find(started) + started.size());
  ASSERT_GT(service, 0);
  ASSERT_TRUE(WaitFor([&] { return fs::exists(folder / "run" / "FPScanner") || Ended(service); }));

  kill(demo, SIGKILL);  // the demo alone, not its process group
  int status = 0;
  ASSERT_EQ(waitpid(demo, &status, 0), demo);
  EXPECT_TRUE(WaitFor([&] { return Ended(service); })) << "the service outlived the demo";
  if (!Ended(service)) kill(service, SIGKILL);
  EXPECT_TRUE(WaitFor([&] { return !fs::exists(folder / "run" / "FPScanner"); })) << "it ended without its stop";
}

}  // namespace
}  // namespace sarn::demo
