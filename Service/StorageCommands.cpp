// The scanner storage commands: write, read and delete. The scanner's storage belongs to no capture and no
// user: every local user who may reach the socket may use it (the CSD200 plug-in stores nothing). Captures,
// by contrast, belong to their caller (CaptureCommands.cpp).
#include <algorithm>
#include <cstring>

#include "CommandHandlers.h"
#include "logging/Logger.h"
#include "protocol/DecimalText.h"
#include "protocol/PipeCodec.h"
#include "protocol/ServiceResultCode.h"

namespace sarn::service {

using logging::Logger;
using namespace protocol;

namespace {

// A write request the record can carry: a size within `data` and a terminated text.
bool WriteRequestFits(const StorageRecord& request) {
  if (request.size > static_cast<std::int32_t>(kStorageDataBytes)) return false;
  return std::find(request.data.begin(), request.data.end(), '\0') != request.data.end();
}

}  // namespace

bool CommandHandlers::Write(const Connection& connection) {
  if (!SendReply(connection, texts::kWriteAck)) return false;
  std::vector<std::uint8_t> scratch(kStorageRecordBytes);
  if (!ReceiveRecord(connection, scratch)) {
    Logger::Error("$WinService$ reading file unsuccess");
    return false;
  }
  DecodeStorageRecord(scratch, *storage_);
  Logger::Debug("Read Finish");
  if (storage_->size <= 0) return true;  // nothing to store, nothing to answer
  std::int32_t result = kNoScanner;
  if (!WriteRequestFits(*storage_)) {
    Logger::Error(Logger::Format("$WinService$ write request of %d bytes refused", storage_->size));
    result = kRequestRefused;
  } else {
    std::shared_lock use(state_.UseLock());
    if (const auto active = state_.Active()) {
      result = MapStorageResult(active->api.WriteData(active->handle, storage_->data.data(), storage_->size,
                                                      storage_->dataIdOrResult));
    }
  }
  return SendReply(connection, FormatDecimal(result));
}

bool CommandHandlers::Read(const Connection& connection) {
  if (!SendReply(connection, texts::kReadAck)) return false;
  const auto idText = ReceiveText(connection, kTextReadBytes);
  if (!idText) return false;
  const int dataId = ParseDecimal(*idText);
  Logger::Info(Logger::Format("$WinService$ Data ID for Reading::... %d", dataId));
  std::vector<char> buffer(kStorageClearedBytes + 1, '\0');  // a spare terminator past the lent bytes
  int size = -1;
  std::int32_t code = kNoScanner;
  {
    std::shared_lock use(state_.UseLock());
    if (const auto active = state_.Active()) {
      Logger::Debug("$WinService$ Before Read");
      code = MapReadResult(active->api.ReadData(active->handle, buffer.data(), &size, dataId));
      Logger::Debug("$WinService$ After Read");
    }
  }
  std::fill_n(storage_->data.begin(), kStorageClearedBytes, '\0');
  if (size > 0) {
    const std::size_t length = std::min(std::strlen(buffer.data()), kStorageClearedBytes);
    std::memcpy(storage_->data.data(), buffer.data(), length);
    storage_->size = std::min(size, static_cast<int>(kStorageClearedBytes));
  } else {
    storage_->size = -1;
    storage_->dataIdOrResult = code;
  }
  std::vector<std::uint8_t> bytes(kStorageRecordBytes);
  EncodeStorageRecord(*storage_, std::span<std::uint8_t, kStorageRecordBytes>(bytes));
  const bool sent = SendReply(connection, bytes);
  Logger::Debug("$WinService$ READ function ends");
  return sent;
}

bool CommandHandlers::Delete(const Connection& connection) {
  std::int32_t result = kNoScanner;
  {
    std::shared_lock use(state_.UseLock());
    if (const auto active = state_.Active()) {
      result = MapStorageResult(active->api.DeleteScannerStorage(active->handle));
    }
  }
  return SendReply(connection, FormatDecimal(result));
}

}  // namespace sarn::service
