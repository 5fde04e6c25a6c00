// Sizes of everything that crosses the capture service's socket. Neither side may change one.
#pragma once

#include <cstddef>

namespace sarn::protocol {

inline constexpr std::size_t kCommandBlockBytes = 500;     // opens every exchange
inline constexpr std::size_t kCommandReadBytes = 1024;     // most the service takes of a command message
inline constexpr std::size_t kTextReadBytes = 1024;        // replies, identifiers, acknowledgements
inline constexpr std::size_t kTimeoutTextReadBytes = 20;   // the preview's time-out text
inline constexpr std::size_t kInvalidBlockBytes = 1024;    // the "CMDINVALID" reply

inline constexpr std::size_t kImageBytes = 200000;
inline constexpr std::size_t kIsoTemplateBytes = 1024;
inline constexpr std::size_t kImageReplyBytes = 201056;

inline constexpr std::size_t kSerialNumberBytes = 128;
inline constexpr std::size_t kSensorNameBytes = 1024;
inline constexpr std::size_t kDeviceTextBytes = 50;
inline constexpr std::size_t kStatusReplyBytes = 1268;

inline constexpr std::size_t kStorageDataBytes = 50000;
inline constexpr std::size_t kStorageClearedBytes = 10000;  // the part of `data` each side clears
inline constexpr std::size_t kStorageRecordBytes = 50008;

// Offsets of the fixed records' fields.
namespace image_reply {
inline constexpr std::size_t kStatus = 0, kImage = 4, kIsoTemplate = 200004, kWidth = 201028, kHeight = 201032,
                             kStride = 201036, kHorizontalResolution = 201040, kVerticalResolution = 201044,
                             kIsoTemplateSize = 201048, kCaptureStatus = 201052;
}
namespace status_reply {
inline constexpr std::size_t kScannerKind = 0, kSerialNumber = 4, kConnectionState = 132, kSensorName = 136,
                             kVendorId = 1160, kDeviceId = 1164, kMake = 1168, kModel = 1218;
}
namespace storage_record {
inline constexpr std::size_t kData = 0, kSize = 50000, kDataIdOrResult = 50004;
}

}  // namespace sarn::protocol
