// The client's wait on a full listen queue, beside a listener that drains it.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "platform/pipe.h"

namespace sarn::platform::pipe {
namespace {

TEST(PipeConcurrency, AQueueThatDrainsLetsAWaitingClientIn) {
  const SocketLocation location{std::filesystem::path(std::getenv("SARN_TEST_DIR")) / "sock" / "FPScanner",
                                SocketLocation::Kind::Given};
  std::string error;
  auto listener = Listener::Open(location, error, 4);
  ASSERT_TRUE(listener.has_value()) << error;
  // Fills the queue with raw connects, which do not wait.
  std::vector<Connection> pending;
  for (int i = 0; i < 64; ++i) {
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    location.path.native().copy(address.sun_path, sizeof address.sun_path - 1);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      close(fd);
      break;
    }
    pending.emplace_back(fd);
  }
  ASSERT_GE(pending.size(), 4u);
  ASSERT_LT(pending.size(), 64u) << "the queue never filled";
  auto late = std::async(std::launch::async, [&] { return Connect(location.path).error; });
  auto accepted = listener->Accept();  // one place in the queue comes free
  ASSERT_EQ(accepted.status, Listener::AcceptStatus::Accepted);
  EXPECT_EQ(late.get(), ConnectError::None);
}

}  // namespace
}  // namespace sarn::platform::pipe
