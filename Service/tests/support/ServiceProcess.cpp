#include "ServiceProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "protocol/PipeCodec.h"
#include "RawClient.h"

extern char** environ;

namespace sarn::service::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr auto kBound = 10s;

bool WaitForExit(pid_t pid, int& status, std::chrono::milliseconds bound) {
  const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (fd >= 0) {
    pollfd entry{fd, POLLIN, 0};
    const int ready = poll(&entry, 1, static_cast<int>(bound.count()));
    close(fd);
    if (ready <= 0) return false;
  }
  return waitpid(pid, &status, 0) == pid;
}

}  // namespace

fs::path BuiltLibrary(const std::string& name) { return fs::path(SARN_TEST_LIBRARY_DIR) / ("lib" + name + ".so"); }

fs::path FreshFolder(const std::string& stem) {
  static std::atomic<int> counter{0};
  const fs::path folder = fs::path(std::getenv("SARN_TEST_DIR")) / (stem + "-" + std::to_string(++counter));
  fs::create_directories(folder);
  return folder;
}

ServiceProcess::ServiceProcess(ServiceSetup setup)
    : environment_(std::move(setup.environment)), callLogWanted_(setup.callLog), captureStderr_(setup.captureStderr) {
  folder_ = FreshFolder("svc");
  socket_ = folder_ / "run" / "FPScanner";
  script_ = folder_ / "script";
  callLog_ = folder_ / "calls.log";
  notify_ = folder_ / "notify";
  temp_ = folder_ / "temp";
  fs::create_directories(temp_);
  fs::copy_file(SARN_TEST_SERVICE_PROGRAM, folder_ / "SarnSvc");
  if (setup.pluginFolder) fs::create_directories(PluginFolder());
  for (const auto& plugin : setup.plugins) {
    fs::copy_file(BuiltLibrary(plugin), PluginFolder() / ("lib" + plugin + ".so"));
  }
  SetScript(setup.script);
}

ServiceProcess::~ServiceProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  if (notifyFd_ >= 0) close(notifyFd_);
}

void ServiceProcess::SetScript(const std::string& script) {
  const fs::path next = script_.string() + ".next";
  { std::ofstream(next) << script; }
  fs::rename(next, script_);
}

bool ServiceProcess::Start() {
  if (notifyFd_ >= 0) close(notifyFd_);
  unlink(notify_.c_str());
  notifyFd_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, notify_.c_str(), sizeof address.sun_path - 1);
  if (bind(notifyFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return false;

  // The first of two equal names wins: the setup's entries, then this service's, then the test's.
  std::vector<std::string> variables = environment_;
  variables.push_back("FPSCANNER_SOCKET=" + socket_.string());
  variables.push_back("SARN_SCRIPTED_PLUGIN=" + script_.string());
  if (callLogWanted_) variables.push_back("SARN_SCRIPTED_PLUGIN_LOG=" + callLog_.string());
  variables.push_back("NOTIFY_SOCKET=" + notify_.string());
  variables.push_back("SARN_TEMP_DIR=" + temp_.string());
  for (char** entry = environ; *entry != nullptr; ++entry) variables.emplace_back(*entry);
  std::vector<char*> envp;
  for (auto& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  const std::string program = (folder_ / "SarnSvc").string();
  std::vector<char*> argv{const_cast<char*>(program.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string stderrPath = (folder_ / "stderr").string();
  if (captureStderr_) {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    pid_ = -1;
    return false;
  }
  // Either the service reports ready, or it ends first.
  const int processFd = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  pollfd waits[2] = {{notifyFd_, POLLIN, 0}, {processFd, POLLIN, 0}};
  const int ready = poll(waits, processFd >= 0 ? 2 : 1, static_cast<int>(kBound.count() * 1000));
  if (processFd >= 0) close(processFd);
  if (ready <= 0 || (waits[0].revents & POLLIN) == 0) return false;
  char message[64] = {};
  const ssize_t got = recv(notifyFd_, message, sizeof message - 1, MSG_DONTWAIT);
  return got > 0 && std::string(message) == "READY=1";
}

int ServiceProcess::Stop(int signal) {
  if (pid_ <= 0) return -1;
  kill(pid_, signal);
  int status = 0;
  const pid_t pid = pid_;
  if (!WaitForExit(pid, status, kBound)) return -1;  // the destructor kills it
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ServiceProcess::LogText() const {
  std::ifstream in(temp_ / "Talvenic Morvane" / "Morvane Service" / "Morvane.LOG");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string ServiceProcess::StderrText() const {
  std::ifstream in(folder_ / "stderr");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::optional<ScannerStatusReply> ServiceProcess::Status() const {
  const auto reply = Ask(socket_, "SCNISCON");
  ScannerStatusReply status{};
  if (!reply || !protocol::DecodeStatusReply(*reply, status)) return std::nullopt;
  return status;
}

bool ServiceProcess::WaitForState(int state) const {
  const auto deadline = std::chrono::steady_clock::now() + kBound;
  while (std::chrono::steady_clock::now() < deadline) {
    const auto status = Status();
    if (status && status->connectionState == state) return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

}  // namespace sarn::service::testing
