#include "ServiceRun.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

extern char** environ;

namespace sarn::demo {
namespace {

constexpr auto kPollPeriod = std::chrono::milliseconds(20);
constexpr int kChildSetupFailed = 127;  // the exit status of a child that could not become the service

}  // namespace

ServiceRun::~ServiceRun() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
  }
}

// The service gets SIGTERM when the demo ends in any way, a kill included, so that no service outlives it.
bool ServiceRun::Start(const std::filesystem::path& program, std::string& error) {
  const std::string path = program.string();
  std::vector<char*> argv{const_cast<char*>(path.c_str()), nullptr};
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child < 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  if (child == 0) {
    // Only async-signal-safe calls from here to the exec.
    if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent) _exit(kChildSetupFailed);
    execve(path.c_str(), argv.data(), environ);
    _exit(kChildSetupFailed);
  }
  pid_ = child;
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
