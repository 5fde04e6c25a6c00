// The bodies of the core's scanner exports, over the client's exchanges.
#include <cstring>
#include <memory>

#include "pipe/PipeClient.h"
#include "logging/Logger.h"
#include "protocol/PipeWords.h"
#include "protocol/ServiceResultCode.h"

namespace sarn::core::pipe {

using logging::Logger;
using namespace protocol;

namespace {

constexpr std::size_t kWriteTextLimit = kStorageDataBytes - 1;  // the text and its NUL fill `data` at most
constexpr std::size_t kWriteClearedBytes = 1024;

}  // namespace

ScannerStatusReply GetConnectedDevice() {
  if (ConnectToService(words::kStatus) != 0) MarkStatusUnavailable();
  return StatusCopy();
}

int WriteDataToScanner(const char* text, std::int32_t size, std::int32_t dataId) {
  if (text == nullptr) return 0;
  const std::size_t length = strnlen(text, kWriteTextLimit + 1);
  if (size < 0 || size > static_cast<std::int32_t>(kStorageDataBytes) || length > static_cast<std::size_t>(size) ||
      length > kWriteTextLimit) {
    Logger::Error(Logger::Format("$QVCore$ write of %d bytes refused", size));
    return kRequestRefused;
  }
  Logger::Info("$QVCore$ Before Calling Write Data to scanner");
  return ConnectToService(words::kWrite, StorageRequest{text, size, dataId});
}

int ReadDataFromScanner(std::span<char> buffer, std::int32_t* size, std::int32_t dataId) {
  if (dataId <= 0) return 0;
  if (buffer.empty() || size == nullptr) return kRequestRefused;
  const int result = ConnectToService(words::kRead, StorageRequest{nullptr, 0, dataId});
  auto reply = std::make_unique<StorageRecord>();
  StorageCopy(*reply);
  Logger::Debug(Logger::Format("data: %d", reply->size));
  if (result == kPipeOpenFailed) return kPipeOpenFailed;
  if (reply->size <= 0) return reply->dataIdOrResult;
  const std::size_t length = strnlen(reply->data.data(), reply->data.size());
  if (length >= buffer.size()) return kRequestRefused;
  std::memcpy(buffer.data(), reply->data.data(), length + 1);
  *size = reply->size;
  return result;
}

int DeleteDataFromScanner() { return ConnectToService(words::kDelete); }

}  // namespace sarn::core::pipe
