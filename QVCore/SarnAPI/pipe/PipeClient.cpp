#include "pipe/PipeClient.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "GuardedCopy.h"
#include "logging/Logger.h"
#include "platform/pipe.h"
#include "protocol/DecimalText.h"
#include "protocol/PipeCodec.h"
#include "protocol/PipeWords.h"
#include "protocol/ServiceResultCode.h"

namespace sarn::core::pipe {

using logging::Logger;
using platform::pipe::Connection;
using namespace protocol;

namespace {

constexpr int kStepFailed = -1;
constexpr std::size_t kSerialClearedBytes = 20;  // what a status exchange clears of the serial before reading

GuardedCopy<ScannerStatusReply>& Status() {
  static GuardedCopy<ScannerStatusReply> copy;
  return copy;
}
GuardedCopy<ImageReply>& Image() {
  static GuardedCopy<ImageReply> copy;
  return copy;
}
GuardedCopy<StorageRecord>& Storage() {
  static GuardedCopy<StorageRecord> copy;
  return copy;
}

std::optional<Connection> Open() {
  auto result = platform::pipe::Connect(platform::pipe::SocketPath().path);
  if (!result.connection) {
    Logger::Error(result.error == platform::pipe::ConnectError::ForeignServer
                      ? "$QVCore$ Connecting to named pipe Failed: the service runs as another user"
                      : "Connecting to named pipe Failed");
  }
  return std::move(result.connection);
}

bool SendCommand(const Connection& connection, std::string_view command) {
  const auto block = EncodeCommandBlock(command);
  if (block && connection.Send(*block)) return true;
  Logger::Error("Write to named pipe Failed");
  return false;
}

// One message of exactly the record's size into `scratch`.
bool ReceiveRecord(const Connection& connection, std::vector<std::uint8_t>& scratch) {
  const auto length = connection.Receive(scratch);
  return length && *length == scratch.size();
}

std::optional<std::string> ReceiveText(const Connection& connection) {
  std::vector<std::uint8_t> buffer(kTextReadBytes + 1, 0);
  const auto length = connection.Receive(std::span(buffer).first(kTextReadBytes));
  if (!length) return std::nullopt;
  return TextOf(buffer, std::min(*length, kTextReadBytes));
}

void ClearStatusForRead(ScannerStatusReply& status) {
  std::memset(status.dbSensorName, 0, sizeof status.dbSensorName);
  std::memset(status.serialNumber, 0, kSerialClearedBytes);
  status.connectionState = kStepFailed;
}

// The service's texts may fill their fields; a caller reads them as C strings, so each ends within its field.
template <std::size_t N>
void TerminateWithin(char (&field)[N]) {
  field[N - 1] = '\0';
}

void TerminateTexts(ScannerStatusReply& reply) {
  TerminateWithin(reply.serialNumber);
  TerminateWithin(reply.dbSensorName);
  TerminateWithin(reply.make);
  TerminateWithin(reply.model);
}

int StatusExchange(const Connection& connection) {
  std::vector<std::uint8_t> scratch(kStatusReplyBytes);
  ScannerStatusReply reply{};
  if (!ReceiveRecord(connection, scratch) || !DecodeStatusReply(scratch, reply)) {
    Logger::Error("Error in reading Named pipe");
    Status().Update(ClearStatusForRead);
    return kStepFailed;
  }
  TerminateTexts(reply);
  Logger::Debug(Logger::Format("$QVCore$ status: state %d, kind %d", reply.connectionState, reply.scannerKind));
  Status().Update([&reply](ScannerStatusReply& copy) { copy = reply; });
  return 0;
}

int CaptureExchange(const Connection& connection) {
  // Kept per thread: the record is large, and a capture thread makes one exchange after another.
  thread_local std::vector<std::uint8_t> scratch(kImageReplyBytes);
  thread_local auto reply = std::make_unique<ImageReply>();
  if (!ReceiveRecord(connection, scratch) || !DecodeImageReply(scratch, *reply)) return kReplyReadFailed;
  if (!ImageGeometryFits(reply->width, reply->height, reply->isoTemplateSize)) {
    Logger::Error(Logger::Format("$QVCore$ image reply of %d x %d with a %d-byte template refused", reply->width,
                                 reply->height, reply->isoTemplateSize));
    return kReplyReadFailed;
  }
  Logger::Debug("After Read Data From Server");
  const ImageReply& decoded = *reply;
  Image().Update([&decoded](ImageReply& copy) { copy = decoded; });
  return 0;
}

int WriteExchange(const Connection& connection, const StorageRequest& request) {
  if (!ReceiveText(connection)) return kStepFailed;
  auto record = std::make_unique<StorageRecord>();
  std::memcpy(record->data.data(), request.text, strnlen(request.text, kStorageDataBytes - 1));
  record->size = request.size;
  record->dataIdOrResult = request.dataId;
  std::vector<std::uint8_t> bytes(kStorageRecordBytes);
  EncodeStorageRecord(*record, std::span<std::uint8_t, kStorageRecordBytes>(bytes));
  if (!connection.Send(bytes)) {
    Logger::Error("In Fail of Write File");
    return kStepFailed;
  }
  const auto result = ReceiveText(connection);
  return result ? ParseDecimal(*result) : kStepFailed;
}

// A read reply the caller can take: a size within `data` and a terminated text.
bool ReadReplyFits(const StorageRecord& reply) {
  return reply.size <= static_cast<std::int32_t>(kStorageDataBytes) &&
         std::find(reply.data.begin(), reply.data.end(), '\0') != reply.data.end();
}

void MarkNothingRead(StorageRecord& record, std::int32_t code) {
  std::fill_n(record.data.begin(), kStorageClearedBytes, '\0');
  record.size = kStepFailed;
  record.dataIdOrResult = code;
}

int ReadExchange(const Connection& connection, const StorageRequest& request) {
  if (!ReceiveText(connection)) return kStepFailed;
  if (!connection.Send(FormatDecimal(request.dataId))) {
    Logger::Error("In Fail of Write File");
    return kStepFailed;
  }
  std::vector<std::uint8_t> scratch(kStorageRecordBytes);
  auto reply = std::make_unique<StorageRecord>();
  if (!ReceiveRecord(connection, scratch) || !DecodeStorageRecord(scratch, *reply)) {
    Storage().Update([](StorageRecord& copy) { MarkNothingRead(copy, kStepFailed); });
    return kReplyReadFailed;
  }
  if (!ReadReplyFits(*reply)) {
    Logger::Error(Logger::Format("$QVCore$ storage reply of %d bytes refused", reply->size));
    Storage().Update([](StorageRecord& copy) { MarkNothingRead(copy, kReplyReadFailed); });
    return kReplyReadFailed;
  }
  Storage().Update([&reply](StorageRecord& copy) { copy = *reply; });
  return reply->size < 0 ? reply->size : 0;
}

int DeleteExchange(const Connection& connection) {
  const auto result = ReceiveText(connection);
  return result ? ParseDecimal(*result) : kStepFailed;
}

int Exchange(const Connection& connection, Command command, const StorageRequest& request) {
  switch (command) {
    case Command::Status: return StatusExchange(connection);
    case Command::Capture: return CaptureExchange(connection);
    case Command::Write: return WriteExchange(connection, request);
    case Command::Read: return ReadExchange(connection, request);
    case Command::Delete: return DeleteExchange(connection);
    default: return kStepFailed;
  }
}

}  // namespace

int ConnectToService(std::string_view command, const StorageRequest& request) {
  Logger::Debug("$QVCore$ Begin of connect to service");
  const auto connection = Open();
  if (!connection) {
    Storage().Update([](StorageRecord& copy) { copy.dataIdOrResult = kPipeOpenFailed; });
    return kPipeOpenFailed;
  }
  int result = kCommandWriteFailed;
  if (SendCommand(*connection, command)) result = Exchange(*connection, ParseCommand(command), request);
  Logger::Debug("In Clean UP");
  Logger::Debug("$QVCore$ Before return Value");
  return result;
}

int ConnectToServiceStop(std::string_view command) {
  const auto connection = Open();
  if (!connection) return kPipeOpenFailed;
  if (!SendCommand(*connection, command)) return kCommandWriteFailed;
  if (ParseCommand(command) != Command::Stop) return kStepFailed;
  const auto reply = ReceiveText(*connection);
  if (!reply) {
    Logger::Error(Logger::Format("Error in Reading data from server %d", errno));
    return kReplyReadFailed;
  }
  Logger::Info("$QVCore$ Response from server " + *reply);
  return 0;
}

ScannerStatusReply StatusCopy() {
  ScannerStatusReply copy{};
  Status().Read(copy);
  return copy;
}

void MarkStatusUnavailable() {
  Status().Update([](ScannerStatusReply& copy) { copy.connectionState = kPipeOpenFailed; });
}

void ImageCopy(ImageReply& out) { Image().Read(out); }
void StorageCopy(StorageRecord& out) { Storage().Read(out); }

}  // namespace sarn::core::pipe
