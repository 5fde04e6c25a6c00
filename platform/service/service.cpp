#include "platform/service.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace sarn::platform::service {
namespace {

constexpr mode_t kUnitFileMode = 0644;  // systemd expects unit files to be world-readable; they hold no secret

sigset_t StopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGHUP);
  return set;
}

// ExecStart's quoting: backslash and quote escaped, '%' and '$' doubled so that systemd expands nothing.
std::string QuoteForExecStart(const std::string& path) {
  std::string quoted = "\"";
  for (const char c : path) {
    if (c == '\\' || c == '"') quoted += '\\';
    if (c == '%' || c == '$') quoted += c;
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

bool SystemdManager::CreateUnit(const std::string& name, const std::string& text, int& error) {
  const std::filesystem::path file = unitFolder_ / name;
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kUnitFileMode);
  if (fd < 0) {
    error = errno;
    return false;
  }
  fchmod(fd, kUnitFileMode);
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  error = written ? 0 : errno;
  close(fd);
  if (!written) unlink(file.c_str());
  return written;
}

bool SystemdManager::UnitExists(const std::string& name) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(std::filesystem::symlink_status(unitFolder_ / name, ignored));
}

bool SystemdManager::RemoveUnit(const std::string& name, int& error) {
  if (unlink((unitFolder_ / name).c_str()) == 0) return true;
  error = errno;
  return false;
}

int SystemdManager::Control(const std::vector<std::string>& arguments) {
  std::vector<std::string> words{systemctl_.string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawn(&child, systemctl_.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::unique_ptr<ServiceManager> DefaultServiceManager() {
  const char* folder = std::getenv("SARN_SYSTEMD_UNIT_DIR");
  const char* systemctl = std::getenv("SARN_SYSTEMCTL");
  return std::make_unique<SystemdManager>(folder != nullptr ? folder : "/etc/systemd/system",
                                          systemctl != nullptr ? systemctl : "/usr/bin/systemctl");
}

std::optional<std::string> UnitText(std::string_view description, const std::filesystem::path& program) {
  const std::string path = program.string();
  for (const char c : path) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
  }
  std::string text;
  text += "[Unit]\n";
  text += "Description=" + std::string(description) + "\n\n";
  text += "[Service]\n";
  text += "Type=notify\n";
  text += "ExecStart=" + QuoteForExecStart(path) + "\n\n";
  text += "[Install]\n";
  text += "WantedBy=multi-user.target\n";
  return text;
}

void BlockStopSignals() {
  const sigset_t set = StopSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void RunForeground(const std::function<void()>& serviceMain, const std::function<void()>& stop) {
  std::thread service(serviceMain);
  const sigset_t set = StopSignals();
  for (;;) {
    int signal = 0;
    if (sigwait(&set, &signal) != 0) continue;
    if (signal == SIGTERM || signal == SIGINT) break;
  }
  service.join();
  stop();
}

void RequestStop() { kill(getpid(), SIGTERM); }

bool NotifyReady() {
  const char* target = std::getenv("NOTIFY_SOCKET");
  if (target == nullptr || *target == '\0') return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t length = std::strlen(target);
  if (length >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, target, length);
  if (address.sun_path[0] == '@') address.sun_path[0] = '\0';  // abstract namespace
  const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  static constexpr char kReady[] = "READY=1";
  const socklen_t size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + length);
  const bool sent = sendto(fd, kReady, sizeof kReady - 1, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&address),
                           size) == static_cast<ssize_t>(sizeof kReady - 1);
  close(fd);
  return sent;
}

}  // namespace sarn::platform::service
