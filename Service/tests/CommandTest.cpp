// Every command word against a real SarnSvc and the scripted plug-in.
#include <cstring>
#include <string>
#include <vector>

#include "ServiceTest.h"
#include "protocol/DecimalText.h"

namespace sarn::service::testing {
namespace {

using namespace protocol;

std::string CString(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

class CommandTest : public ServiceTest {};

TEST_F(CommandTest, StatusOfAnActiveScanner) {
  StartReady();
  const auto status = service_->Status();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->connectionState, 0);
  EXPECT_EQ(status->scannerKind, 0);
  EXPECT_EQ(CString(status->serialNumber, sizeof status->serialNumber), "SN-77");
  EXPECT_EQ(CString(status->make, sizeof status->make), "Scripted");
  EXPECT_EQ(CString(status->model, sizeof status->model), "Script1");
  EXPECT_EQ(status->vendorId, 7717);
  EXPECT_EQ(status->deviceId, 2140);
  EXPECT_EQ(CString(status->dbSensorName, sizeof status->dbSensorName), "SENSOR-A");
}

TEST_F(CommandTest, StatusBeforeAnyScanner) {
  ServiceSetup setup;
  setup.script = "present=0\n";
  StartService(setup, false);
  const auto status = service_->Status();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->connectionState, kNoScanner);
  EXPECT_EQ(status->scannerKind, -1);
  EXPECT_EQ(status->serialNumber[0], 0);
}

struct CaptureCase {
  const char* name;
  std::string script;
  std::int32_t status;
};

class CaptureTest : public CommandTest, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(CaptureTest, AnswersWithTheMappedStatus) {
  StartReady(GetParam().script);
  const auto bytes = Ask(Socket(), "SCNCAPIMG");
  ASSERT_TRUE(bytes.has_value());
  const auto reply = DecodeImage(*bytes);
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(reply->status, GetParam().status);
  if (GetParam().status != 0) {
    EXPECT_EQ(reply->width, 0);
    EXPECT_EQ(reply->isoTemplateSize, 0);
    EXPECT_EQ(std::count(reply->image.begin(), reply->image.end(), 0), static_cast<long>(kImageBytes));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Results, CaptureTest,
    ::testing::Values(CaptureCase{"Rejected", "capture=-212\n", kCaptureRejected},
                      CaptureCase{"OtherCode", "capture=5\n", kCaptureFailed},
                      CaptureCase{"ScannerGone", "capture=12\n", kNoScanner},
                      CaptureCase{"Oversized", "width=1000\nheight=1000\n", kCaptureFailed},
                      CaptureCase{"NegativeGeometry", "width=-400\nheight=-500\n", kCaptureFailed},
                      CaptureCase{"OversizedTemplate", "template_size=1025\n", kCaptureFailed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandTest, CaptureDeliversImageTemplateAndGeometry) {
  StartReady();
  const auto bytes = Ask(Socket(), "SCNCAPIMG");
  ASSERT_TRUE(bytes.has_value());
  const auto reply = DecodeImage(*bytes);
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(reply->status, 0);
  EXPECT_EQ(reply->width, 400);
  EXPECT_EQ(reply->height, 500);
  EXPECT_EQ(reply->stride, 8);
  EXPECT_EQ(reply->horizontalResolution, 500.0f);
  EXPECT_EQ(reply->verticalResolution, 500.0f);
  EXPECT_EQ(reply->isoTemplateSize, 1024);
  EXPECT_EQ(reply->captureStatus, 1);
  EXPECT_EQ(reply->image[0], 0x80);
  EXPECT_EQ(reply->image[kImageBytes - 1], static_cast<std::uint8_t>(0x80 + (kImageBytes - 1) % 7));
  EXPECT_EQ(reply->isoTemplate[kIsoTemplateBytes - 1], 0x46);
}

TEST_F(CommandTest, OversizedImageIsNeverCopied) {
  StartReady("width=1000\nheight=1000\n");
  const auto bytes = Ask(Socket(), "SCNCAPIMG");
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(DecodeImage(*bytes)->status, kCaptureFailed);
  EXPECT_FALSE(Calls().Has("GetScannerImageData"));
}

TEST_F(CommandTest, CaptureWithoutScannerCallsNoPlugin) {
  ServiceSetup setup;
  setup.script = "present=0\n";
  StartService(setup, false);
  const auto bytes = Ask(Socket(), "SCNCAPIMG");
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(DecodeImage(*bytes)->status, kCaptureFailed);
  EXPECT_FALSE(Calls().Has("StartImageCaptureProcess"));
}

TEST_F(CommandTest, PreviewPassesTheTimeoutAndAnswersStatusOnly) {
  StartReady("capture_status=0\n");
  RawClient client(Socket());
  ASSERT_TRUE(client.SendWord("SCNCAPIMGPRV"));
  const auto ack = client.Receive();
  ASSERT_TRUE(ack.has_value());
  EXPECT_EQ(std::string(ack->begin(), ack->end()), std::string(texts::kPreviewAck));
  ASSERT_TRUE(client.SendText("1234"));
  const auto bytes = client.Receive();
  ASSERT_TRUE(bytes.has_value());
  const auto reply = DecodeImage(*bytes);
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(reply->status, 0);
  EXPECT_EQ(reply->width, 0);
  EXPECT_EQ(reply->captureStatus, 0);
  EXPECT_EQ(Calls().Count("SetTimeout=1234", "value"), 1);

  // A frame in progress: the current image, no template.
  const auto current = DecodeImage(*Ask(Socket(), "SCNGETIMG"));
  EXPECT_EQ(current->status, 0);
  EXPECT_EQ(current->width, 400);
  EXPECT_EQ(current->image[0], 0x80);
  EXPECT_EQ(current->isoTemplateSize, 0);
  EXPECT_FALSE(Calls().Has("GetScannerISOTemplate"));

  // The final image: now with its template.
  service_->SetScript(kReadyScanner + "capture_status=1\n");
  const auto final = DecodeImage(*Ask(Socket(), "SCNGETIMG"));
  EXPECT_EQ(final->captureStatus, 1);
  EXPECT_EQ(final->isoTemplateSize, 1024);
  EXPECT_EQ(final->isoTemplate[0], 0x46);
}

TEST_F(CommandTest, PreviewRejectedMapsItsCode) {
  StartReady("preview=-212\n");
  RawClient client(Socket());
  ASSERT_TRUE(client.SendWord("SCNCAPIMGPRV"));
  ASSERT_TRUE(client.Receive().has_value());
  ASSERT_TRUE(client.SendText("99999999999999999999"));  // cut at 20 bytes, clamped
  const auto reply = DecodeImage(*client.Receive());
  EXPECT_EQ(reply->status, kCaptureRejected);
  EXPECT_EQ(Calls().Count("SetTimeout=2147483647", "value"), 1);
}

TEST_F(CommandTest, StopWhileIdleSaysNotStarted) {
  StartReady();
  const auto reply = Ask(Socket(), "SCNSTOPSCN");
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(std::string(reply->begin(), reply->end()), "SCNCAPNOTST");
  EXPECT_FALSE(Calls().Has("StopScannerProcess"));
}

// A "SCNWRDATA" exchange with a request record; the reply text, or nullopt when none came.
std::optional<std::string> WriteRequest(const std::filesystem::path& socket, const std::string& text,
                                        std::int32_t size, std::int32_t id, bool terminated = true) {
  RawClient client(socket);
  if (!client.SendWord("SCNWRDATA")) return std::nullopt;
  const auto ack = client.ReceiveText();
  if (ack != "ScannerWrite") return std::nullopt;
  auto record = std::make_unique<StorageRecord>();
  if (!terminated) std::fill(record->data.begin(), record->data.end(), 'x');
  std::memcpy(record->data.data(), text.data(), std::min(text.size(), record->data.size()));
  record->size = size;
  record->dataIdOrResult = id;
  std::vector<std::uint8_t> bytes(kStorageRecordBytes);
  EncodeStorageRecord(*record, std::span<std::uint8_t, kStorageRecordBytes>(bytes));
  if (!client.SendBytes(bytes)) return std::nullopt;
  return client.ReceiveText();
}

TEST_F(CommandTest, WriteMapsThePluginResult) {
  StartReady();
  EXPECT_EQ(WriteRequest(Socket(), "hello", 5, 3), "0");
  service_->SetScript(kReadyScanner + "write=46\n");
  EXPECT_EQ(WriteRequest(Socket(), "hello", 5, 3), "-858");
  service_->SetScript(kReadyScanner + "write=19\n");
  EXPECT_EQ(WriteRequest(Socket(), "hello", 5, 3), "-851");
  EXPECT_EQ(Calls().Count("WriteData"), 3);
}

TEST_F(CommandTest, WriteOfNothingAnswersNothing) {
  StartReady();
  EXPECT_EQ(WriteRequest(Socket(), "", 0, 3), std::nullopt);
  EXPECT_FALSE(Calls().Has("WriteData"));
}

TEST_F(CommandTest, WriteOutsideTheRecordIsRefusedWithoutAPluginCall) {
  StartReady();
  EXPECT_EQ(WriteRequest(Socket(), "hello", 50001, 3), "-862");
  EXPECT_EQ(WriteRequest(Socket(), "", 50000, 3, false), "-862");
  EXPECT_FALSE(Calls().Has("WriteData"));
}

TEST_F(CommandTest, WriteOfAShortRecordEndsTheExchange) {
  StartReady();
  RawClient client(Socket());
  ASSERT_TRUE(client.SendWord("SCNWRDATA"));
  ASSERT_EQ(client.ReceiveText(), "ScannerWrite");
  ASSERT_TRUE(client.SendText(std::string(100, 'a')));
  EXPECT_FALSE(client.Receive().has_value());
  EXPECT_FALSE(Calls().Has("WriteData"));
}

std::unique_ptr<StorageRecord> ReadRequest(const std::filesystem::path& socket, const std::string& id) {
  RawClient client(socket);
  if (!client.SendWord("SCNRDDATA") || client.ReceiveText() != "ScannerRead" || !client.SendText(id)) return nullptr;
  const auto bytes = client.Receive();
  auto record = std::make_unique<StorageRecord>();
  if (!bytes || !DecodeStorageRecord(*bytes, *record)) return nullptr;
  return record;
}

TEST_F(CommandTest, ReadReturnsTheStoredText) {
  StartReady("read_text=stored text\n");
  const auto record = ReadRequest(Socket(), "7");
  ASSERT_NE(record, nullptr);
  EXPECT_STREQ(record->data.data(), "stored text");
  EXPECT_EQ(record->size, 11);
}

TEST_F(CommandTest, ReadOfNothingReportsThePluginCode) {
  StartReady("read=79\n");
  const auto record = ReadRequest(Socket(), "7");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->size, -1);
  EXPECT_EQ(record->dataIdOrResult, kStorageReadCode79);
  EXPECT_EQ(record->data[0], 0);
}

TEST_F(CommandTest, ReadClampsAnOverlongSize) {
  StartReady("read_text=abc\nread_size=20000\n");
  const auto record = ReadRequest(Socket(), "7");
  ASSERT_NE(record, nullptr);
  EXPECT_STREQ(record->data.data(), "abc");
  EXPECT_EQ(record->size, static_cast<std::int32_t>(kStorageClearedBytes));
}

TEST_F(CommandTest, DeleteMapsThePluginResult) {
  StartReady("delete=1005\n");
  const auto reply = Ask(Socket(), "SCNDELDATA");
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(std::string(reply->begin(), reply->end()), "-851");
}

TEST_F(CommandTest, StorageWithoutScanner) {
  ServiceSetup setup;
  setup.script = "present=0\n";
  StartService(setup, false);
  const auto deleted = Ask(Socket(), "SCNDELDATA");
  ASSERT_TRUE(deleted.has_value());
  EXPECT_EQ(std::string(deleted->begin(), deleted->end()), "-851");
  EXPECT_EQ(WriteRequest(Socket(), "hello", 5, 3), "-851");
  const auto record = ReadRequest(Socket(), "7");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->size, -1);
  EXPECT_EQ(record->dataIdOrResult, kNoScanner);
}

TEST_F(CommandTest, UnknownEmptyAndUnterminatedWordsAreInvalid) {
  StartReady();
  std::vector<std::uint8_t> expected(kInvalidBlockBytes, 0);
  std::memcpy(expected.data(), "CMDINVALID", 10);
  for (const std::string word : {"SCNNOPE", "", "scniscon"}) {
    EXPECT_EQ(Ask(Socket(), word), expected) << word;
  }
  RawClient client(Socket());
  const std::vector<std::uint8_t> unterminated(1024, 'A');
  ASSERT_TRUE(client.SendBytes(unterminated));
  EXPECT_EQ(client.Receive(), expected);
  RawClient longer(Socket());
  std::vector<std::uint8_t> overlong(3000, 'B');
  ASSERT_TRUE(longer.SendBytes(overlong));
  EXPECT_EQ(longer.Receive(), expected);
}

}  // namespace
}  // namespace sarn::service::testing
