// A listener run by another user (nobody) in a child process, for tests run as root: it reports whether any
// client sent it a message before the connection closed.
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/pipe.h"

namespace sarn::platform::pipe::testing {

class ForeignListener {
 public:
  static constexpr uid_t kOtherUser = 65534;

  // Listens at `socket`, whose folder is given to the other user. Call as root only.
  explicit ForeignListener(const std::filesystem::path& socket) {
    for (auto up = socket.parent_path(); up.has_relative_path(); up = up.parent_path()) {
      if (up.filename().string().rfind("sarn-test", 0) == 0) {
        chmod(up.c_str(), 0711);
        break;
      }
      chmod(up.c_str(), 0711);
    }
    // The socket's folder is the other user's own, as a listener's folder must be.
    if (chown(socket.parent_path().c_str(), kOtherUser, kOtherUser) != 0) return;
    chmod(socket.parent_path().c_str(), 0700);
    if (::pipe(ready_) != 0) return;
    child_ = fork();
    if (child_ == 0) Serve(socket);
    // Only the child writes: a child that fails ends the read instead of leaving it waiting.
    close(ready_[1]);
    ready_[1] = -1;
    char byte = 0;
    listening_ = read(ready_[0], &byte, 1) == 1;
  }
  ~ForeignListener() {
    close(ready_[0]);
    if (ready_[1] >= 0) close(ready_[1]);
  }

  bool Listening() const { return listening_; }

  // Waits for the child; true when it ended without having received anything.
  bool ReceivedNothing() {
    int status = 0;
    return waitpid(child_, &status, 0) == child_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  [[noreturn]] void Serve(const std::filesystem::path& socket) {
    if (setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0) _exit(2);
    std::string error;
    auto listener = Listener::Open({socket, SocketLocation::Kind::Given}, error);
    if (!listener) _exit(3);
    chmod(socket.c_str(), 0666);
    const char byte = 1;
    if (write(ready_[1], &byte, 1) != 1) _exit(4);
    auto accepted = listener->Accept();
    std::vector<std::uint8_t> buffer(1024);
    _exit(accepted.connection && accepted.connection->Receive(buffer) ? 5 : 0);
  }

  int ready_[2] = {-1, -1};
  pid_t child_ = -1;
  bool listening_ = false;
};

}  // namespace sarn::platform::pipe::testing
