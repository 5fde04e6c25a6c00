#include "platform/pipe.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/folders.h"

namespace sarn::platform::pipe {
namespace {

constexpr const char* kSocketVariable = "FPSCANNER_SOCKET";
constexpr const char* kTestSharedVariable = "SARN_TEST_SHARED_SOCKET";
constexpr const char* kFolderName = "talvenic-morvane";
constexpr const char* kSocketName = "FPScanner";
constexpr mode_t kSharedFolderMode = 0755;
constexpr mode_t kPrivateSocketMode = 0600, kSharedSocketMode = 0666;

std::optional<sockaddr_un> AddressOf(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string& text = path.native();
  if (text.empty() || text.size() >= sizeof address.sun_path) return std::nullopt;
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return address;
}

void RaiseBuffers(int fd) {
  const int size = kSocketBufferBytes;
  setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
  setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
}

void CloseQuietly(int fd) {
  if (fd >= 0) close(fd);
}

bool EnsureSocketFolder(const std::filesystem::path& folder, SocketLocation::Kind kind, std::string& error) {
  const bool shared = kind == SocketLocation::Kind::SharedDefault;
  struct stat info{};
  if (shared && lstat(folder.c_str(), &info) != 0) {
    std::error_code ignored;
    std::filesystem::create_directories(folder.parent_path(), ignored);
    if (mkdir(folder.c_str(), kSharedFolderMode) == 0) chmod(folder.c_str(), kSharedFolderMode);
  }
  // Walked without following links; the private kinds' missing levels are made 0700 on the way.
  if (const std::string why = folders::WhyNotOwnFolder(folder, !shared); !why.empty()) {
    error = "the socket folder is refused: " + why;
    return false;
  }
  if (kind == SocketLocation::Kind::PrivateDefault && lstat(folder.c_str(), &info) == 0 && (info.st_mode & 077) != 0) {
    error = "the socket folder is open to others";
    return false;
  }
  return true;
}

// The largest listen queue the system grants; listen() cuts any larger request to it.
int SystemBacklog() {
  int value = 0;
  if (FILE* file = std::fopen("/proc/sys/net/core/somaxconn", "re")) {
    if (std::fscanf(file, "%d", &value) != 1) value = 0;
    std::fclose(file);
  }
  return value > 0 ? value : SOMAXCONN;
}

bool RemoveLeftoverSocket(const std::filesystem::path& path, std::string& error) {
  struct stat info{};
  if (lstat(path.c_str(), &info) != 0) return true;
  if (!S_ISSOCK(info.st_mode)) {
    error = "the socket path holds something that is not a socket";
    return false;
  }
  unlink(path.c_str());
  return true;
}

}  // namespace

SocketLocation SocketPath() {
  using Kind = SocketLocation::Kind;
  if (const char* set = std::getenv(kSocketVariable); set != nullptr && *set != '\0') {
    // Tests reach a root service from another user on a socket of their own: a given path served as the shared one.
    const char* shared = std::getenv(kTestSharedVariable);
    const bool asShared = geteuid() == 0 && shared != nullptr && std::string_view(shared) == "1";
    return {set, asShared ? Kind::SharedDefault : Kind::Given};
  }
  if (geteuid() == 0) return {std::filesystem::path("/run") / kFolderName / kSocketName, Kind::SharedDefault};
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
    return {std::filesystem::path(runtime) / kFolderName / kSocketName, Kind::PrivateDefault};
  }
  const std::string folder = std::string(kFolderName) + "-" + std::to_string(geteuid());
  return {std::filesystem::path("/tmp") / folder / kSocketName, Kind::PrivateDefault};
}

Connection::~Connection() { CloseQuietly(fd_); }

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    CloseQuietly(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

bool Connection::Send(std::span<const std::uint8_t> message) const {
  for (;;) {
    const ssize_t sent = send(fd_, message.data(), message.size(), MSG_NOSIGNAL);
    if (sent >= 0) return static_cast<std::size_t>(sent) == message.size();
    if (errno != EINTR) return false;
  }
}

bool Connection::Send(std::string_view text) const {
  return Send(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<std::size_t> Connection::Receive(std::span<std::uint8_t> buffer) const {
  for (;;) {
    const ssize_t got = recv(fd_, buffer.data(), buffer.size(), MSG_TRUNC);
    if (got > 0) return static_cast<std::size_t>(got);
    if (got == 0) return std::nullopt;
    if (errno != EINTR) return std::nullopt;
  }
}

bool Connection::SetTimeout(std::chrono::milliseconds timeout) const {
  const auto count = timeout.count();
  timeval value{static_cast<time_t>(count / 1000), static_cast<suseconds_t>((count % 1000) * 1000)};
  return setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &value, sizeof value) == 0 &&
         setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &value, sizeof value) == 0;
}

std::optional<PeerIdentity> Connection::Peer() const {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  if (getsockopt(fd_, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return std::nullopt;
  return PeerIdentity{credentials.uid, credentials.pid};
}

bool Connection::PeerHungUp(std::chrono::milliseconds bound) const {
  pollfd entry{fd_, POLLRDHUP, 0};
  const int ready = poll(&entry, 1, static_cast<int>(bound.count()));
  return ready > 0 && (entry.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

void Connection::Shutdown() const {
  if (fd_ >= 0) shutdown(fd_, SHUT_RDWR);
}

namespace {

// Connects `fd`; a full listen queue (EAGAIN) is tried again until `deadline`, anything else gives up at once.
bool ConnectUntil(int fd, const sockaddr_un& address, std::chrono::steady_clock::time_point deadline) {
  auto pause = kBusyRetryFirstPause;
  for (;;) {
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EAGAIN || std::chrono::steady_clock::now() >= deadline) return false;
    poll(nullptr, 0, static_cast<int>(pause.count()));
    pause = std::min(pause * 2, kBusyRetryLongestPause);
  }
}

}  // namespace

ConnectResult Connect(const std::filesystem::path& path) {
  const auto address = AddressOf(path);
  if (!address) return {std::nullopt, ConnectError::NoServer};
  const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return {std::nullopt, ConnectError::NoServer};
  Connection connection(fd);
  RaiseBuffers(fd);
  if (!ConnectUntil(fd, *address, std::chrono::steady_clock::now() + kBusyRetryBound)) {
    return {std::nullopt, ConnectError::NoServer};
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return {std::nullopt, ConnectError::NoServer};
  const auto peer = connection.Peer();
  if (!peer || (peer->uid != 0 && peer->uid != geteuid())) return {std::nullopt, ConnectError::ForeignServer};
  return {std::move(connection), ConnectError::None};
}

Listener::Listener(Listener&& other) noexcept
    : listenFd_(other.listenFd_), wakeFd_(other.wakeFd_), lockFd_(other.lockFd_), path_(std::move(other.path_)) {
  other.listenFd_ = other.wakeFd_ = other.lockFd_ = -1;
}

Listener& Listener::operator=(Listener&& other) noexcept {
  if (this != &other) {
    Close();
    listenFd_ = other.listenFd_;
    wakeFd_ = other.wakeFd_;
    lockFd_ = other.lockFd_;
    path_ = std::move(other.path_);
    other.listenFd_ = other.wakeFd_ = other.lockFd_ = -1;
  }
  return *this;
}

Listener::~Listener() { Close(); }

// The socket name goes before the lock is released, so a successor never finds it taken.
void Listener::Close() {
  if (listenFd_ >= 0) {
    close(listenFd_);
    unlink(path_.c_str());
  }
  CloseQuietly(wakeFd_);
  CloseQuietly(lockFd_);
  listenFd_ = wakeFd_ = lockFd_ = -1;
}

std::optional<Listener> Listener::Open(const SocketLocation& location, std::string& error, int backlog) {
  const std::filesystem::path& path = location.path;
  const bool shared = location.kind == SocketLocation::Kind::SharedDefault;
  const auto address = AddressOf(path);
  if (!address) {
    error = "the socket path is longer than a socket address holds";
    return std::nullopt;
  }
  if (!EnsureSocketFolder(path.parent_path(), location.kind, error)) return std::nullopt;
  const std::string lockPath = path.native() + ".lock";
  const int lockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kPrivateSocketMode);
  if (lockFd < 0) {
    error = "cannot open the lock file: " + std::string(std::strerror(errno));
    return std::nullopt;
  }
  if (flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
    close(lockFd);
    error = "another service already serves this socket";
    return std::nullopt;
  }
  if (!RemoveLeftoverSocket(path, error)) {
    close(lockFd);
    return std::nullopt;
  }
  const int listenFd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  const int wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (listenFd < 0 || wakeFd < 0 ||
      bind(listenFd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
    error = "cannot bind the socket: " + std::string(std::strerror(errno));
    CloseQuietly(listenFd);
    CloseQuietly(wakeFd);
    close(lockFd);
    return std::nullopt;
  }
  Listener listener(listenFd, wakeFd, lockFd, path);
  if (chmod(path.c_str(), shared ? kSharedSocketMode : kPrivateSocketMode) != 0 ||
      listen(listenFd, backlog > 0 ? backlog : SystemBacklog()) != 0) {
    error = "cannot listen on the socket: " + std::string(std::strerror(errno));
    return std::nullopt;
  }
  return listener;
}

Listener::AcceptResult Listener::Accept() const {
  pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
  for (;;) {
    const int ready = poll(fds, 2, -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return {AcceptStatus::Failed, std::nullopt, errno};
    if (fds[1].revents != 0) return {AcceptStatus::Woken, std::nullopt, 0};
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return {AcceptStatus::Failed, std::nullopt, errno};
    }
    RaiseBuffers(fd);
    return {AcceptStatus::Accepted, Connection(fd), 0};
  }
}

void Listener::Wake() const {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one);
}

}  // namespace sarn::platform::pipe
