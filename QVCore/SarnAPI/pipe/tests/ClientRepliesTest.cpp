// The client against a stand-in service that answers with malformed, short or hostile replies.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "ForeignListener.h"
#include "ServiceProcess.h"
#include "pipe/PipeClient.h"
#include "platform/pipe.h"
#include "protocol/PipeCodec.h"
#include "protocol/ServiceResultCode.h"

namespace sarn::core::pipe {
namespace {

using namespace protocol;
using platform::pipe::Connection;

// Serves one connection with `answer`, after taking its command block.
class StandIn {
 public:
  explicit StandIn(std::function<void(const Connection&)> answer) {
    const auto socket = service::testing::FreshFolder("standin") / "FPScanner";
    std::string error;
    listener_.emplace(std::move(*platform::pipe::Listener::Open({socket, platform::pipe::SocketLocation::Kind::Given}, error)));
    setenv("FPSCANNER_SOCKET", socket.c_str(), 1);
    thread_ = std::thread([this, answer] {
      auto accepted = listener_->Accept();
      if (!accepted.connection) return;
      std::vector<std::uint8_t> block(1024);
      if (accepted.connection->Receive(block)) answer(*accepted.connection);
    });
  }
  ~StandIn() { thread_.join(); }

 private:
  std::optional<platform::pipe::Listener> listener_;
  std::thread thread_;
};

std::vector<std::uint8_t> Encoded(const ImageReply& reply) {
  std::vector<std::uint8_t> bytes(kImageReplyBytes);
  EncodeImageReply(reply, std::span<std::uint8_t, kImageReplyBytes>(bytes));
  return bytes;
}

TEST(ClientReplies, ShortStatusRecordIsAFailedRead) {
  {
    StandIn server([](const Connection& c) { c.Send(std::vector<std::uint8_t>(kStatusReplyBytes, 0)); });
    EXPECT_EQ(GetConnectedDevice().connectionState, 0);
  }
  StandIn server([](const Connection& c) { c.Send(std::vector<std::uint8_t>(kStatusReplyBytes - 1, 0)); });
  EXPECT_EQ(GetConnectedDevice().connectionState, kPipeOpenFailed);
}

// A service whose texts fill their fields: the caller still gets C strings that end within each field.
TEST(ClientReplies, StatusTextsEndWithinTheirFields) {
  ScannerStatusReply full{};
  std::memset(full.serialNumber, 'S', sizeof full.serialNumber);
  std::memset(full.dbSensorName, 'D', sizeof full.dbSensorName);
  std::memset(full.make, 'M', sizeof full.make);
  std::memset(full.model, 'O', sizeof full.model);
  std::vector<std::uint8_t> bytes(kStatusReplyBytes);
  EncodeStatusReply(full, std::span<std::uint8_t, kStatusReplyBytes>(bytes));
  StandIn server([&](const Connection& c) { c.Send(bytes); });
  const ScannerStatusReply status = GetConnectedDevice();
  struct Field {
    const char* text;
    std::size_t capacity;
    char fill;
  };
  for (const Field& field : {Field{status.serialNumber, sizeof status.serialNumber, 'S'},
                             Field{status.dbSensorName, sizeof status.dbSensorName, 'D'},
                             Field{status.make, sizeof status.make, 'M'},
                             Field{status.model, sizeof status.model, 'O'}}) {
    EXPECT_EQ(strnlen(field.text, field.capacity), field.capacity - 1) << field.fill;
    EXPECT_EQ(field.text[field.capacity - 2], field.fill);
  }
  const ScannerStatusReply copy = StatusCopy();
  EXPECT_EQ(strnlen(copy.model, sizeof copy.model), sizeof copy.model - 1);
}

TEST(ClientReplies, ImageWithImpossibleCountsIsRefusedAndTheCopyKept) {
  auto good = std::make_unique<ImageReply>();
  good->width = 10;
  good->height = 10;
  {
    StandIn server([&](const Connection& c) { c.Send(Encoded(*good)); });
    ASSERT_EQ(ConnectToService("SCNCAPIMG"), 0);
  }
  for (const auto& [width, height, templateSize] : std::vector<std::tuple<int, int, int>>{
           {1000, 1000, 0}, {-1, 10, 0}, {10, 10, 1025}, {10, 10, -5}}) {
    auto bad = std::make_unique<ImageReply>();
    bad->width = width;
    bad->height = height;
    bad->isoTemplateSize = templateSize;
    StandIn server([&](const Connection& c) { c.Send(Encoded(*bad)); });
    EXPECT_EQ(ConnectToService("SCNCAPIMG"), kReplyReadFailed);
  }
  {
    StandIn server([](const Connection& c) { c.Send(std::vector<std::uint8_t>(1000, 0)); });
    EXPECT_EQ(ConnectToService("SCNCAPIMG"), kReplyReadFailed);
  }
  auto copy = std::make_unique<ImageReply>();
  ImageCopy(*copy);
  EXPECT_EQ(copy->width, 10);  // committed whole, or not at all
}

// Answers a "SCNRDDATA" exchange with `record`.
std::function<void(const Connection&)> ReadReply(std::shared_ptr<StorageRecord> record) {
  return [record](const Connection& c) {
    c.Send(std::string("ScannerRead"));
    std::vector<std::uint8_t> id(1024);
    c.Receive(id);
    std::vector<std::uint8_t> bytes(kStorageRecordBytes);
    EncodeStorageRecord(*record, std::span<std::uint8_t, kStorageRecordBytes>(bytes));
    c.Send(bytes);
  };
}

TEST(ClientReplies, StorageReplyThatDoesNotFitIsRefusedAndNothingCopied) {
  for (const bool terminated : {true, false}) {
    auto record = std::make_shared<StorageRecord>();
    std::fill(record->data.begin(), record->data.end(), 'x');
    if (terminated) record->data[10] = '\0';
    record->size = terminated ? 50001 : 10;
    StandIn server(ReadReply(record));
    std::vector<char> buffer(16, '#');
    std::int32_t size = 5;
    EXPECT_EQ(ReadDataFromScanner(buffer, &size, 3), kReplyReadFailed);
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(size, 5);
  }
}

TEST(ClientReplies, TextLongerThanTheCallersBufferIsRefused) {
  auto record = std::make_shared<StorageRecord>();
  std::memcpy(record->data.data(), "0123456789", 10);
  record->size = 10;
  StandIn server(ReadReply(record));
  std::vector<char> buffer(10, '#');
  std::int32_t size = 5;
  EXPECT_EQ(ReadDataFromScanner(buffer, &size, 3), kRequestRefused);
  EXPECT_EQ(buffer[0], '#');
}

TEST(ClientReplies, ServiceThatVanishesMidExchange) {
  { StandIn server([](const Connection&) {}); EXPECT_EQ(ConnectToService("SCNCAPIMG"), kReplyReadFailed); }
  { StandIn server([](const Connection&) {}); EXPECT_EQ(ConnectToServiceStop("SCNSTOPSCN"), kReplyReadFailed); }
  { StandIn server([](const Connection&) {}); EXPECT_EQ(DeleteDataFromScanner(), -1); }
  { StandIn server([](const Connection&) {}); EXPECT_EQ(WriteDataToScanner("x", 1, 1), -1); }
}

// As root: a listener run by another user is never asked.
TEST(ClientReplies, RefusesAServiceOfAnotherUser) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a listener as another user";
  const auto socket = service::testing::FreshFolder("foreign") / "FPScanner";
  platform::pipe::testing::ForeignListener foreign(socket);
  ASSERT_TRUE(foreign.Listening());
  setenv("FPSCANNER_SOCKET", socket.c_str(), 1);
  EXPECT_EQ(GetConnectedDevice().connectionState, kPipeOpenFailed);
  EXPECT_TRUE(foreign.ReceivedNothing()) << "the client sent a command to a foreign service";
}

}  // namespace
}  // namespace sarn::core::pipe
