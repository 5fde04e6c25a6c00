// The fixed-size records of the capture service's socket, as values. PipeCodec.h puts them on the wire.
#pragma once

#include <array>
#include <cstdint>

#include "protocol/PipeSizes.h"
#include "protocol/ScannerStatusReply.h"

namespace sarn::protocol {

// The reply of the capture, preview and image commands (service to client).
struct ImageReply {
  std::int32_t status = 0;  // 0, or a failure code (11, -861)
  std::array<std::uint8_t, kImageBytes> image{};
  std::array<std::uint8_t, kIsoTemplateBytes> isoTemplate{};
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t stride = 0;
  float horizontalResolution = 0.0f;
  float verticalResolution = 0.0f;
  std::int32_t isoTemplateSize = 0;
  std::int32_t captureStatus = 0;

  // Failure reply with `code`: every field but `captureStatus` zero.
  void SetFailure(std::int32_t code);
  // After a completed send: only `status` keeps its value.
  void ClearAfterSend();
  // Every field zero but `status`, which becomes `code`.
  void Reset(std::int32_t code);
};

// The request of "SCNWRDATA" and the reply of "SCNRDDATA".
struct StorageRecord {
  std::array<char, kStorageDataBytes> data{};
  std::int32_t size = 0;
  std::int32_t dataIdOrResult = 0;
};

}  // namespace sarn::protocol
