#include "common/CallerFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace sarn::processing {

bool WriteCallerFile(const char* path, std::span<const std::uint8_t> bytes) {
  if (path == nullptr) {
    return false;
  }
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    return false;
  }
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      break;
    }
    written += static_cast<std::size_t>(n);
  }
  const bool closed = ::close(fd) == 0;
  return closed && written == bytes.size();
}

}  // namespace sarn::processing
