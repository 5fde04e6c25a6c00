#include "protocol/PipeCodec.h"

#include <algorithm>
#include <cstring>

#include "protocol/ByteOrder.h"
#include "protocol/PipeWords.h"

namespace sarn::protocol {
namespace {

std::span<const std::uint8_t> AsBytes(const char* text, std::size_t size) {
  return {reinterpret_cast<const std::uint8_t*>(text), size};
}

std::span<std::uint8_t> AsBytes(char* text, std::size_t size) {
  return {reinterpret_cast<std::uint8_t*>(text), size};
}

}  // namespace

void EncodeImageReply(const ImageReply& reply, std::span<std::uint8_t, kImageReplyBytes> out) {
  using namespace image_reply;
  PutInt32(out, kStatus, reply.status);
  PutBytes(out, kImage, reply.image);
  PutBytes(out, kIsoTemplate, reply.isoTemplate);
  PutInt32(out, kWidth, reply.width);
  PutInt32(out, kHeight, reply.height);
  PutInt32(out, kStride, reply.stride);
  PutFloat32(out, kHorizontalResolution, reply.horizontalResolution);
  PutFloat32(out, kVerticalResolution, reply.verticalResolution);
  PutInt32(out, kIsoTemplateSize, reply.isoTemplateSize);
  PutInt32(out, kCaptureStatus, reply.captureStatus);
}

bool DecodeImageReply(std::span<const std::uint8_t> in, ImageReply& out) {
  using namespace image_reply;
  if (in.size() != kImageReplyBytes) return false;
  out.status = GetInt32(in, kStatus);
  GetBytes(in, kImage, out.image);
  GetBytes(in, kIsoTemplate, out.isoTemplate);
  out.width = GetInt32(in, kWidth);
  out.height = GetInt32(in, kHeight);
  out.stride = GetInt32(in, kStride);
  out.horizontalResolution = GetFloat32(in, kHorizontalResolution);
  out.verticalResolution = GetFloat32(in, kVerticalResolution);
  out.isoTemplateSize = GetInt32(in, kIsoTemplateSize);
  out.captureStatus = GetInt32(in, kCaptureStatus);
  return true;
}

void EncodeStatusReply(const ScannerStatusReply& reply, std::span<std::uint8_t, kStatusReplyBytes> out) {
  using namespace status_reply;
  PutInt32(out, kScannerKind, reply.scannerKind);
  PutBytes(out, kSerialNumber, AsBytes(reply.serialNumber, sizeof reply.serialNumber));
  PutInt32(out, kConnectionState, reply.connectionState);
  PutBytes(out, kSensorName, AsBytes(reply.dbSensorName, sizeof reply.dbSensorName));
  PutInt32(out, kVendorId, reply.vendorId);
  PutInt32(out, kDeviceId, reply.deviceId);
  PutBytes(out, kMake, AsBytes(reply.make, sizeof reply.make));
  PutBytes(out, kModel, AsBytes(reply.model, sizeof reply.model));
}

bool DecodeStatusReply(std::span<const std::uint8_t> in, ScannerStatusReply& out) {
  using namespace status_reply;
  if (in.size() != kStatusReplyBytes) return false;
  out.scannerKind = GetInt32(in, kScannerKind);
  GetBytes(in, kSerialNumber, AsBytes(out.serialNumber, sizeof out.serialNumber));
  out.connectionState = GetInt32(in, kConnectionState);
  GetBytes(in, kSensorName, AsBytes(out.dbSensorName, sizeof out.dbSensorName));
  out.vendorId = GetInt32(in, kVendorId);
  out.deviceId = GetInt32(in, kDeviceId);
  GetBytes(in, kMake, AsBytes(out.make, sizeof out.make));
  GetBytes(in, kModel, AsBytes(out.model, sizeof out.model));
  return true;
}

void EncodeStorageRecord(const StorageRecord& record, std::span<std::uint8_t, kStorageRecordBytes> out) {
  using namespace storage_record;
  PutBytes(out, kData, AsBytes(record.data.data(), record.data.size()));
  PutInt32(out, kSize, record.size);
  PutInt32(out, kDataIdOrResult, record.dataIdOrResult);
}

bool DecodeStorageRecord(std::span<const std::uint8_t> in, StorageRecord& out) {
  using namespace storage_record;
  if (in.size() != kStorageRecordBytes) return false;
  GetBytes(in, kData, AsBytes(out.data.data(), out.data.size()));
  out.size = GetInt32(in, kSize);
  out.dataIdOrResult = GetInt32(in, kDataIdOrResult);
  return true;
}

std::optional<std::array<std::uint8_t, kCommandBlockBytes>> EncodeCommandBlock(std::string_view word) {
  if (word.size() >= kCommandBlockBytes || word.find('\0') != std::string_view::npos) return std::nullopt;
  std::array<std::uint8_t, kCommandBlockBytes> block{};
  std::memcpy(block.data(), word.data(), word.size());
  return block;
}

std::optional<std::string> CommandTextOf(std::span<const std::uint8_t> message) {
  const auto nul = std::find(message.begin(), message.end(), std::uint8_t{0});
  if (nul == message.end()) return std::nullopt;
  return std::string(message.begin(), nul);
}

std::string TextOf(std::span<const std::uint8_t> message, std::size_t limit) {
  const auto bounded = message.first(std::min(limit, message.size()));
  const auto nul = std::find(bounded.begin(), bounded.end(), std::uint8_t{0});
  return std::string(bounded.begin(), nul);
}

std::array<std::uint8_t, kInvalidBlockBytes> InvalidCommandBlock() {
  std::array<std::uint8_t, kInvalidBlockBytes> block{};
  std::memcpy(block.data(), texts::kInvalid.data(), texts::kInvalid.size());
  return block;
}

bool ImageGeometryFits(std::int64_t width, std::int64_t height, std::int64_t templateSize) {
  if (width < 0 || height < 0 || templateSize < 0) return false;
  if (templateSize > static_cast<std::int64_t>(kIsoTemplateBytes)) return false;
  return width * height <= static_cast<std::int64_t>(kImageBytes);
}

}  // namespace sarn::protocol
