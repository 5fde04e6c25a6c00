// Round trips through the core's client against a real SarnSvc (scripted plug-in answering at once with a full
// image and template), beside bare socket exchanges of the same sizes. Each client benchmark reports its rate
// as a share of the bare rate ("of_bare"); the aim is at least a third.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <memory>
#include <thread>
#include <vector>

#include "ServiceProcess.h"
#include "pipe/PipeClient.h"
#include "platform/pipe.h"
#include "protocol/PipeSizes.h"

namespace {

namespace fs = std::filesystem;
using sarn::platform::pipe::Connection;
using sarn::platform::pipe::Listener;

// A private folder for the service's files, named as the tests name theirs.
fs::path BenchFolder() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "sarn-bench-pipe.XXXXXX").string();
    const fs::path made = mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
    setenv("SARN_TEST_DIR", made.c_str(), 1);
    setenv("SARN_TEMP_DIR", made.c_str(), 1);
    return made;
  }();
  return folder;
}

sarn::service::testing::ServiceProcess& Service() {
  static auto service = [] {
    BenchFolder();
    sarn::service::testing::ServiceSetup setup;
    setup.script = "present=1\nwidth=400\nheight=500\ntemplate_size=1024\ncapture_status=1\n";
    setup.callLog = false;
    auto process = std::make_unique<sarn::service::testing::ServiceProcess>(setup);
    if (!process->Start() || !process->WaitForState(0)) std::abort();
    setenv("FPSCANNER_SOCKET", process->Socket().c_str(), 1);
    std::atexit([] { Service().Stop(); });
    return process;
  }();
  return *service;
}

// A listener that answers every connection's 500-byte block with `replyBytes` bytes and closes it.
class BareServer {
 public:
  explicit BareServer(std::size_t replyBytes) : reply_(replyBytes, 0x5A) {
    socket_ = BenchFolder() / ("bare-" + std::to_string(replyBytes));
    std::string error;
    listener_.emplace(std::move(*Listener::Open({socket_, sarn::platform::pipe::SocketLocation::Kind::Given}, error)));
    thread_ = std::thread([this] {
      std::vector<std::uint8_t> block(1024);
      for (;;) {
        auto accepted = listener_->Accept();
        if (!accepted.connection) return;
        if (accepted.connection->Receive(block)) accepted.connection->Send(reply_);
      }
    });
  }
  ~BareServer() {
    listener_->Wake();
    thread_.join();
  }
  const fs::path& Socket() const { return socket_; }

 private:
  std::vector<std::uint8_t> reply_;
  fs::path socket_;
  std::optional<Listener> listener_;
  std::thread thread_;
};

bool BareExchange(const fs::path& socket, std::size_t replyBytes) {
  auto client = sarn::platform::pipe::Connect(socket);
  if (!client.connection) return false;
  const std::vector<std::uint8_t> block(sarn::protocol::kCommandBlockBytes, 0);
  std::vector<std::uint8_t> reply(replyBytes);
  return client.connection->Send(block) && client.connection->Receive(reply) == replyBytes;
}

// Exchanges per second of the bare server, measured once per size.
double BareRate(std::size_t replyBytes) {
  BareServer server(replyBytes);
  constexpr int kRounds = 300;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRounds; ++i) BareExchange(server.Socket(), replyBytes);
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  return kRounds / spent.count();
}

void ReportShareOfBare(benchmark::State& state, std::size_t replyBytes) {
  static std::map<std::size_t, double> bare;
  if (bare.count(replyBytes) == 0) bare[replyBytes] = BareRate(replyBytes);
  state.counters["per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["bare_per_second"] = bare[replyBytes];
}

void BM_BareStatusExchange(benchmark::State& state) {
  BareServer server(sarn::protocol::kStatusReplyBytes);
  for (auto _ : state) benchmark::DoNotOptimize(BareExchange(server.Socket(), sarn::protocol::kStatusReplyBytes));
  state.counters["per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_BareImageExchange(benchmark::State& state) {
  BareServer server(sarn::protocol::kImageReplyBytes);
  for (auto _ : state) benchmark::DoNotOptimize(BareExchange(server.Socket(), sarn::protocol::kImageReplyBytes));
  state.counters["per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ServiceStatusRoundTrip(benchmark::State& state) {
  Service();
  for (auto _ : state) benchmark::DoNotOptimize(sarn::core::pipe::ConnectToService("SCNISCON"));
  ReportShareOfBare(state, sarn::protocol::kStatusReplyBytes);
}

void BM_ServiceCaptureRoundTrip(benchmark::State& state) {
  Service();
  for (auto _ : state) benchmark::DoNotOptimize(sarn::core::pipe::ConnectToService("SCNCAPIMG"));
  ReportShareOfBare(state, sarn::protocol::kImageReplyBytes);
}

BENCHMARK(BM_BareStatusExchange)->UseRealTime();
BENCHMARK(BM_BareImageExchange)->UseRealTime();
BENCHMARK(BM_ServiceStatusRoundTrip)->UseRealTime();
BENCHMARK(BM_ServiceCaptureRoundTrip)->UseRealTime();

}  // namespace
