// The capture service's local socket: a Unix domain socket of type SOCK_SEQPACKET, so one send is one message
// and one receive takes one message. One resolver gives both sides the same path.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace sarn::platform::pipe {

// Socket buffers are raised to this size, so that the largest record goes in one message.
inline constexpr int kSocketBufferBytes = 512 * 1024;
// Pending connections a listener holds unless told otherwise: the system's largest queue
// (net.core.somaxconn), so that a burst of clients waits in the queue rather than being turned away.
inline constexpr int kSystemBacklog = 0;

// Where the socket lies and who may reach it.
struct SocketLocation {
  enum class Kind {
    Given,          // $FPSCANNER_SOCKET: socket 0600, a missing folder made 0700
    PrivateDefault, // the user's runtime folder: folder 0700 and the user's own, socket 0600
    SharedDefault,  // a root service: folder root's 0755, socket 0666 so that every local user may connect
  };
  std::filesystem::path path;
  Kind kind = Kind::Given;
};

// $FPSCANNER_SOCKET when set (for a root process with $SARN_TEST_SHARED_SOCKET=1, a test's stand-in for the
// shared default, with its modes); else /run/talvenic-morvane/FPScanner for a service run as root; else
// $XDG_RUNTIME_DIR/talvenic-morvane/FPScanner, or /tmp/talvenic-morvane-<uid>/FPScanner.
SocketLocation SocketPath();

struct PeerIdentity {
  uid_t uid = 0;
  pid_t pid = 0;
};

// One connected socket; closes it when destroyed.
class Connection {
 public:
  explicit Connection(int fd) : fd_(fd) {}
  ~Connection();
  Connection(Connection&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Connection& operator=(Connection&& other) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Sends `message` as one message. False when it could not be sent whole (peer gone, time-out).
  bool Send(std::span<const std::uint8_t> message) const;
  bool Send(std::string_view text) const;

  // Takes one message into `buffer` and returns the message's full length, which exceeds the buffer when the
  // message was cut. Nullopt on failure, time-out, or when the peer has gone.
  std::optional<std::size_t> Receive(std::span<std::uint8_t> buffer) const;

  // Bounds every later Send and Receive; zero waits without bound.
  bool SetTimeout(std::chrono::milliseconds timeout) const;

  std::optional<PeerIdentity> Peer() const;

  // Waits up to `bound` for the peer to hang up; true once it has (messages it sent are left unread).
  bool PeerHungUp(std::chrono::milliseconds bound) const;

  // Ends both directions: a Send or Receive blocked on another thread returns at once.
  void Shutdown() const;

  int Descriptor() const { return fd_; }

 private:
  int fd_ = -1;
};

enum class ConnectError { None, NoServer, ForeignServer };

struct ConnectResult {
  std::optional<Connection> connection;
  ConnectError error = ConnectError::None;
};

// How long a connect tries again while the listener's queue is full, and its pauses between tries.
inline constexpr std::chrono::milliseconds kBusyRetryBound{1000};
inline constexpr std::chrono::milliseconds kBusyRetryFirstPause{2};
inline constexpr std::chrono::milliseconds kBusyRetryLongestPause{50};

// Connects, trying again for up to kBusyRetryBound while the listener's queue is full (no socket, or no
// listener on it, gives up at once), and accepts the server only when it runs as root or as the caller's own
// user.
ConnectResult Connect(const std::filesystem::path& path);

// The listening side: one service per path, held by an flock on "<path>.lock" for the listener's life.
class Listener {
 public:
  ~Listener();
  Listener(Listener&& other) noexcept;
  Listener& operator=(Listener&& other) noexcept;
  Listener(const Listener&) = delete;

  // Creates the folder when missing, takes the lock, unlinks a leftover socket (only when it is a socket),
  // binds and listens, with the modes of the location's kind. Nullopt with the reason in `error`.
  static std::optional<Listener> Open(const SocketLocation& location, std::string& error,
                                      int backlog = kSystemBacklog);

  enum class AcceptStatus { Accepted, Woken, Failed };
  struct AcceptResult {
    AcceptStatus status = AcceptStatus::Failed;
    std::optional<Connection> connection;
    int error = 0;
  };
  // Waits for the next client, or until Wake is called.
  AcceptResult Accept() const;

  // Makes the current and every later Accept return Woken.
  void Wake() const;

 private:
  void Close();
  Listener(int listenFd, int wakeFd, int lockFd, std::filesystem::path path)
      : listenFd_(listenFd), wakeFd_(wakeFd), lockFd_(lockFd), path_(std::move(path)) {}
  int listenFd_ = -1;
  int wakeFd_ = -1;
  int lockFd_ = -1;
  std::filesystem::path path_;
};

}  // namespace sarn::platform::pipe
