// The socket transport: whole messages, cut messages, peers, paths and the one-service-per-path rule.
#include <gtest/gtest.h>

#include <future>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ForeignListener.h"
#include "platform/pipe.h"

namespace sarn::platform::pipe {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

class PipeTest : public ::testing::Test {
 protected:
  // A socket file at the listener's path with nobody listening behind it.
  void BindStraySocket() {
    fs::create_directories(location_.path.parent_path());
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, location_.path.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
  }

  void SetUp() override {
    root_ = fs::path(std::getenv("SARN_TEST_DIR"));
    location_ = {root_ / "sock" / "FPScanner", SocketLocation::Kind::Given};
  }

  Listener Listen() {
    std::string error;
    auto listener = Listener::Open(location_, error);
    EXPECT_TRUE(listener.has_value()) << error;
    return std::move(*listener);
  }

  // Connects a client and accepts it, returning both ends.
  std::pair<Connection, Connection> Pair(const Listener& listener) {
    auto client = Connect(location_.path);
    EXPECT_EQ(client.error, ConnectError::None);
    auto accepted = listener.Accept();
    EXPECT_EQ(accepted.status, Listener::AcceptStatus::Accepted);
    return {std::move(*client.connection), std::move(*accepted.connection)};
  }

  fs::path root_;
  SocketLocation location_;
};

TEST_F(PipeTest, CarriesTheLargestRecordAsOneMessage) {
  const Listener listener = Listen();
  auto [client, server] = Pair(listener);
  std::vector<std::uint8_t> record(201056);
  for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<std::uint8_t>(i * 7);
  ASSERT_TRUE(server.Send(record));
  std::vector<std::uint8_t> got(record.size() + 1);
  const auto length = client.Receive(got);
  ASSERT_TRUE(length.has_value());
  EXPECT_EQ(*length, record.size());
  got.resize(record.size());
  EXPECT_EQ(got, record);
}

TEST_F(PipeTest, ReportsTheFullLengthOfACutMessage) {
  const Listener listener = Listen();
  auto [client, server] = Pair(listener);
  ASSERT_TRUE(client.Send(std::string(2000, 'a')));
  std::vector<std::uint8_t> buffer(1024);
  EXPECT_EQ(server.Receive(buffer), 2000u);
  // The rest of the cut message is gone; the next message starts fresh.
  ASSERT_TRUE(client.Send(std::string("b")));
  EXPECT_EQ(server.Receive(buffer), 1u);
  EXPECT_EQ(buffer[0], 'b');
}

TEST_F(PipeTest, PeerGoneFailsReadsAndWritesWithoutSignal) {
  const Listener listener = Listen();
  auto [client, server] = Pair(listener);
  client = Connection(-1);
  std::vector<std::uint8_t> buffer(16);
  EXPECT_FALSE(server.Receive(buffer).has_value());
  // SIGPIPE keeps its default action here: a send that raised it would end the test program.
  EXPECT_FALSE(server.Send(std::string("x")));
}

TEST_F(PipeTest, TimeoutBoundsAReceive) {
  const Listener listener = Listen();
  auto [client, server] = Pair(listener);
  ASSERT_TRUE(server.SetTimeout(milliseconds(50)));
  std::vector<std::uint8_t> buffer(16);
  EXPECT_FALSE(server.Receive(buffer).has_value());
}

TEST_F(PipeTest, ShutdownWakesABlockedReceive) {
  const Listener listener = Listen();
  auto [client, server] = Pair(listener);
  std::thread reader([&server] {
    std::vector<std::uint8_t> buffer(16);
    EXPECT_FALSE(server.Receive(buffer).has_value());
  });
  server.Shutdown();
  reader.join();
}

TEST_F(PipeTest, WakeEndsAnAccept) {
  const Listener listener = Listen();
  std::thread waker([&listener] { listener.Wake(); });
  EXPECT_EQ(listener.Accept().status, Listener::AcceptStatus::Woken);
  waker.join();
}

TEST_F(PipeTest, ReportsThePeersIdentity) {
  const Listener listener = Listen();
  auto [client, server] = Pair(listener);
  const auto peer = server.Peer();
  ASSERT_TRUE(peer.has_value());
  EXPECT_EQ(peer->uid, geteuid());
  EXPECT_EQ(peer->pid, getpid());
}

TEST_F(PipeTest, ConnectFailsAtOnceWithoutAListener) {
  EXPECT_EQ(Connect(location_.path).error, ConnectError::NoServer);
  BindStraySocket();
  EXPECT_EQ(Connect(location_.path).error, ConnectError::NoServer);
}

// A full queue is tried again for a second, then given up.
TEST_F(PipeTest, FullBacklogIsRetriedForASecond) {
  std::string error;
  auto listener = Listener::Open(location_, error, 4);
  ASSERT_TRUE(listener.has_value()) << error;
  std::vector<Connection> pending;
  ConnectError last = ConnectError::None;
  auto lastStarted = std::chrono::steady_clock::now();
  for (int i = 0; i < 64 && last == ConnectError::None; ++i) {
    lastStarted = std::chrono::steady_clock::now();
    auto result = Connect(location_.path);
    last = result.error;
    if (result.connection) pending.push_back(std::move(*result.connection));
  }
  const auto waited = std::chrono::steady_clock::now() - lastStarted;
  EXPECT_EQ(last, ConnectError::NoServer);
  EXPECT_GE(pending.size(), 4u);
  EXPECT_GE(waited, kBusyRetryBound - std::chrono::milliseconds(50));
  EXPECT_LT(waited, kBusyRetryBound * 5);
}

TEST_F(PipeTest, OneListenerPerPath) {
  const Listener first = Listen();
  std::string error;
  EXPECT_FALSE(Listener::Open(location_, error).has_value());
  EXPECT_NE(error.find("another service"), std::string::npos) << error;
  // The first one still serves.
  auto client = Connect(location_.path);
  EXPECT_EQ(client.error, ConnectError::None);
}

TEST_F(PipeTest, LeftoverSocketIsReplacedButNothingElse) {
  BindStraySocket();
  { const Listener listener = Listen(); }

  fs::create_directories(location_.path);  // a folder where the socket belongs
  std::string error;
  EXPECT_FALSE(Listener::Open(location_, error).has_value());
  EXPECT_TRUE(fs::is_directory(location_.path));
}

TEST_F(PipeTest, PrivateModesForAGivenPath) {
  location_.path = root_ / "new" / "deeper" / "FPScanner";
  const Listener listener = Listen();
  struct stat info{};
  ASSERT_EQ(stat(location_.path.parent_path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(lstat(location_.path.c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(PipeTest, RefusesAPathLongerThanASocketAddress) {
  location_.path = root_ / std::string(sizeof(sockaddr_un{}.sun_path), 'x');
  std::string error;
  EXPECT_FALSE(Listener::Open(location_, error).has_value());
  EXPECT_EQ(Connect(location_.path).error, ConnectError::NoServer);
}

TEST(SocketPath, FollowsTheVariableThenTheUsersRuntimeFolder) {
  setenv("FPSCANNER_SOCKET", "/some/where", 1);
  EXPECT_EQ(SocketPath().path, "/some/where");
  EXPECT_EQ(SocketPath().kind, SocketLocation::Kind::Given);
  unsetenv("FPSCANNER_SOCKET");
  const auto fallback = SocketPath();
  if (geteuid() == 0) {
    EXPECT_EQ(fallback.path, "/run/talvenic-morvane/FPScanner");
    EXPECT_EQ(fallback.kind, SocketLocation::Kind::SharedDefault);
  } else {
    EXPECT_EQ(fallback.path, fs::path(std::getenv("XDG_RUNTIME_DIR")) / "talvenic-morvane" / "FPScanner");
    EXPECT_EQ(fallback.kind, SocketLocation::Kind::PrivateDefault);
  }
}

// As root: a server run by another user is refused, and the refusal sends nothing.
TEST_F(PipeTest, RefusesAServerOfAnotherUser) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a server as another user";
  location_.path = root_ / "foreign" / "FPScanner";
  fs::create_directories(location_.path.parent_path());
  testing::ForeignListener foreign(location_.path);
  ASSERT_TRUE(foreign.Listening());
  EXPECT_EQ(Connect(location_.path).error, ConnectError::ForeignServer);
  EXPECT_TRUE(foreign.ReceivedNothing());
}

}  // namespace
}  // namespace sarn::platform::pipe
