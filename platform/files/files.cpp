#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

namespace sarn::platform::files {
namespace {

constexpr int kWriteFlags = O_WRONLY | O_NOFOLLOW | O_CLOEXEC;

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { Close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  bool Close() {
    if (fd_ < 0) return true;
    const bool ok = ::close(fd_) == 0;
    fd_ = -1;
    return ok;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::filesystem::path TemporaryNameBeside(const std::filesystem::path& file) {
  static std::atomic<unsigned> counter{0};
  std::string name = "." + file.filename().string() + ".tmp." + std::to_string(::getpid()) + "." +
                     std::to_string(counter.fetch_add(1, std::memory_order_relaxed));
  return file.parent_path() / name;
}

}  // namespace

bool AppendLine(const std::filesystem::path& file, std::string_view bytes) {
  Descriptor fd(::open(file.c_str(), kWriteFlags | O_APPEND | O_CREAT, kPrivateFileMode));
  if (!fd.valid()) return false;
  // One write call: with O_APPEND the kernel places the whole line at the end in one step.
  ssize_t written;
  do {
    written = ::write(fd.get(), bytes.data(), bytes.size());
  } while (written < 0 && errno == EINTR);
  const bool complete = written == static_cast<ssize_t>(bytes.size());
  return fd.Close() && complete;
}

bool CreateExclusive(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, mode_t mode) {
  Descriptor fd(::open(file.c_str(), kWriteFlags | O_CREAT | O_EXCL, mode));
  if (!fd.valid()) return false;
  if (!WriteAll(fd.get(), bytes.data(), bytes.size()) || !fd.Close()) {
    ::unlink(file.c_str());
    return false;
  }
  return true;
}

bool CreateExclusive(const std::filesystem::path& file, std::string_view bytes, mode_t mode) {
  return CreateExclusive(file, AsBytes(bytes), mode);
}

bool WriteAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, mode_t mode) {
  const std::filesystem::path temporary = TemporaryNameBeside(file);
  Descriptor fd(::open(temporary.c_str(), kWriteFlags | O_CREAT | O_EXCL, mode));
  if (!fd.valid()) return false;
  const bool written = WriteAll(fd.get(), bytes.data(), bytes.size()) && ::fchmod(fd.get(), mode) == 0;
  if (!fd.Close() || !written || ::rename(temporary.c_str(), file.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

bool WriteAtomically(const std::filesystem::path& file, std::string_view bytes, mode_t mode) {
  return WriteAtomically(file, AsBytes(bytes), mode);
}

namespace {

bool Refuse(std::string* reason, std::string text) {
  if (reason != nullptr) *reason = std::move(text);
  return false;
}

bool RefuseWithErrno(std::string* reason) {
  if (errno == ELOOP) return Refuse(reason, "a symbolic link");
  return Refuse(reason, std::strerror(errno));
}

}  // namespace

bool ReadWhole(const std::filesystem::path& file, std::size_t maxBytes, std::string& out, std::string* reason) {
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.valid()) return RefuseWithErrno(reason);
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return RefuseWithErrno(reason);
  if (!S_ISREG(info.st_mode)) return Refuse(reason, "not a regular file");
  const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return Refuse(reason, tooLarge);
  std::string data;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return RefuseWithErrno(reason);
    }
    if (got == 0) break;
    if (data.size() + static_cast<std::size_t>(got) > maxBytes) return Refuse(reason, tooLarge);
    data.append(buffer, static_cast<std::size_t>(got));
  }
  out = std::move(data);
  return true;
}

}  // namespace sarn::platform::files
