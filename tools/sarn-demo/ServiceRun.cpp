#include "ServiceRun.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>
#include <vector>

extern char** environ;

namespace sarn::demo {
namespace {

constexpr auto kPollPeriod = std::chrono::milliseconds(20);

}  // namespace

ServiceRun::~ServiceRun() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
  }
}

bool ServiceRun::Start(const std::filesystem::path& program, std::string& error) {
  const std::string path = program.string();
  std::vector<char*> argv{const_cast<char*>(path.c_str()), nullptr};
  const int failed = posix_spawn(&pid_, path.c_str(), nullptr, nullptr, argv.data(), environ);
  if (failed != 0) {
    pid_ = -1;
    error = path + ": " + std::strerror(failed);
    return false;
  }
  return true;
}

bool ServiceRun::Ended() {
  if (pid_ <= 0) return true;
  if (waitpid(pid_, &status_, WNOHANG) != pid_) return false;
  pid_ = -1;
  return true;
}

bool ServiceRun::WaitUntil(const std::function<bool()>& ready, std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!Ended()) {
    if (ready()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(kPollPeriod);
  }
  return false;
}

int ServiceRun::Stop(std::chrono::milliseconds bound) {
  if (pid_ <= 0) return -1;
  kill(pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!Ended()) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status_, 0);
      pid_ = -1;
      return -1;
    }
    std::this_thread::sleep_for(kPollPeriod);
  }
  return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
}

}  // namespace sarn::demo
