#include "SessionFixture.h"

#include "Csd200Layout.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>

#include "fpgen/fpgen.h"
#include "protocol/PipeCodec.h"
#include "protocol/PipeSizes.h"

namespace sarn::core::session::testing {

namespace fs = std::filesystem;
using platform::pipe::Connection;

StandInService::StandInService(Answer answer) {
  socket_ = service::testing::FreshFolder("standin") / "FPScanner";
  std::string error;
  auto opened = platform::pipe::Listener::Open({socket_, platform::pipe::SocketLocation::Kind::Given}, error);
  if (!opened) {
    ADD_FAILURE() << "stand-in listener: " << error;
    return;
  }
  listener_.emplace(std::move(*opened));
  setenv("FPSCANNER_SOCKET", socket_.c_str(), 1);
  thread_ = std::thread([this, answer] {
    while (!ending_) {
      auto accepted = listener_->Accept();
      if (ending_ || !accepted.connection) return;
      std::vector<std::uint8_t> block(protocol::kCommandReadBytes);
      if (!accepted.connection->Receive(block)) continue;
      answer(std::string(reinterpret_cast<const char*>(block.data()), strnlen(reinterpret_cast<const char*>(block.data()), block.size())),
             *accepted.connection);
    }
  });
}

StandInService::~StandInService() {
  ending_ = true;
  if (listener_) listener_->Wake();
  if (thread_.joinable()) thread_.join();
}

void SendStatus(const Connection& connection, int connectionState) {
  ScannerStatusReply status{};
  status.scannerKind = 0;
  status.connectionState = connectionState;
  std::snprintf(status.serialNumber, sizeof status.serialNumber, "SN-STANDIN");
  std::vector<std::uint8_t> bytes(protocol::kStatusReplyBytes);
  protocol::EncodeStatusReply(status, std::span<std::uint8_t, protocol::kStatusReplyBytes>(bytes));
  connection.Send(bytes);
}

void SendImage(const Connection& connection, const protocol::ImageReply& reply) {
  std::vector<std::uint8_t> bytes(protocol::kImageReplyBytes);
  protocol::EncodeImageReply(reply, std::span<std::uint8_t, protocol::kImageReplyBytes>(bytes));
  connection.Send(bytes);
}

void SessionTest::SetUp() {
  boxes_ = std::make_unique<platform::window::ScopedBoxRecorder>();
  core_ = CreateCoreInstance();
  ASSERT_NE(core_, nullptr);
}

void SessionTest::TearDown() {
  ReleaseCoreInstance(core_);
  if (service_ && service_->Running()) {
    EXPECT_EQ(service_->Stop(), 0) << "the service did not end cleanly";
  }
}

void SessionTest::StartCsd200(int fingerDelayMs, const std::vector<std::string>& settings) {
  service::testing::ServiceSetup setup = Csd200Setup(kSeed, fingerDelayMs);
  setup.environment.insert(setup.environment.end(), settings.begin(), settings.end());
  service_ = std::make_unique<service::testing::ServiceProcess>(std::move(setup));
  const std::string failure = StartCsd200Service(*service_, SARN_TEST_PLUGIN_FILE, SARN_TEST_DEVICE_LIBRARY);
  ASSERT_TRUE(failure.empty()) << failure;
}

void SessionTest::StartScripted(const std::string& script, bool callLog) {
  service::testing::ServiceSetup setup;
  setup.script = script;
  setup.callLog = callLog;
  service_ = std::make_unique<service::testing::ServiceProcess>(setup);
  ASSERT_TRUE(service_->Start()) << service_->LogText();
  setenv("FPSCANNER_SOCKET", service_->Socket().c_str(), 1);
  ASSERT_TRUE(service_->WaitForState(0)) << service_->LogText();
}

void SessionTest::NoWindow(int dataRequestMode, bool threeCaptures) {
  IsGUIRequired(core_, 0);
  SetDataRequestParameter(core_, dataRequestMode);
  SetGeneralizationMode(core_, threeCaptures ? 1 : 0);
}

ByteString SessionTest::Template() const {
  ByteString bytes(2000);
  bytes.resize(static_cast<std::size_t>(GetTemplateDataSize(core_, nullptr)));
  GetTemplateData(core_, bytes.data());
  return bytes;
}

ByteString SessionTest::Image() const {
  ByteString bytes(200000);
  bytes.resize(static_cast<std::size_t>(Width() * Height()));
  GetImageData(core_, bytes.data());
  return bytes;
}

ByteString SessionTest::Bmp() const {
  ByteString bytes(300000);
  bytes.resize(static_cast<std::size_t>(GetBMPImageDataSize(core_, nullptr)));
  GetBMPImageData(core_, bytes.data());
  return bytes;
}

ByteString SessionTest::ImageRecord() const {
  ByteString bytes(200000);
  bytes.resize(static_cast<std::size_t>(GetISOImageDataSize(core_, nullptr)));
  GetISOImageData(core_, bytes.data());
  return bytes;
}

int SessionTest::Width() const { return GetImageDataWidth(core_, nullptr); }
int SessionTest::Height() const { return GetImageDataHeight(core_, nullptr); }

ByteString SessionTest::Impression(int n) {
  fpgen::ImpressionRequest request;
  request.impression = n;
  const auto rendered = fpgen::Finger::Make(kSeed).Render(request);
  EXPECT_TRUE(rendered.ok());
  return rendered.ok() ? rendered.value().image().pixels : ByteString{};
}

void SessionTest::ExpectEmptyResults() const {
  EXPECT_EQ(GetTemplateDataSize(core_, nullptr), 0);
  EXPECT_EQ(GetImageDataWidth(core_, nullptr), 0);
  EXPECT_EQ(GetImageDataHeight(core_, nullptr), 0);
  EXPECT_EQ(GetBMPImageDataSize(core_, nullptr), 0);
  EXPECT_EQ(GetISOImageDataSize(core_, nullptr), 0);
  EXPECT_EQ(GetImageQuality(core_), 0);
}

void SessionTest::ExpectWindowSessionsEndWithTheirResults() {
  struct Case {
    const char* what;
    bool threeCaptures;
  };
  const Case cases[] = {{"single capture", false}, {"three captures", true}};
  IsGUIRequired(core_, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetGeneralizationMode(core_, c.threeCaptures ? 1 : 0);
    std::future<int> session = std::async(std::launch::async, [this] { return ImageCapturingProcess(core_); });
    ASSERT_EQ(session.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "the window did not end";
    EXPECT_EQ(session.get(), 0) << service_->LogText();
    EXPECT_EQ(Width(), kCsdWidth);
    EXPECT_EQ(Height(), kCsdHeight);
    EXPECT_GT(GetTemplateDataSize(core_, nullptr), 0);
    EXPECT_EQ(GetISOImageDataSize(core_, nullptr) > 0, c.threeCaptures) << "the record of the three captures";
    EXPECT_FALSE(platform::window::IsCaptureWindowOpen()) << "the window gave its lock back";
  }
}

ScopedWindowFactory::ScopedWindowFactory(ScriptedWindow::Script script) {
  SetCaptureWindowFactory([this, script](WindowSession& session) {
    return std::make_unique<ScriptedWindow>(session, script, [this](int slot) {
      std::lock_guard<std::mutex> hold(lock_);
      redraws_.push_back(slot);
    });
  });
}

ScopedWindowFactory::~ScopedWindowFactory() { SetCaptureWindowFactory(nullptr); }

bool Eventually(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace sarn::core::session::testing
