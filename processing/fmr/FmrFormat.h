// The in-memory minutiae record and its byte form.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/Minutia.h"
#include "processing/MinutiaeRecord.h"

using FmrMinutiaBytes = std::array<std::uint8_t, kFmrMinutiaBytes>;

struct FmrView {
  std::uint8_t fingerPosition = 0;
  std::uint8_t viewAndImpression = 0;  // view number in the high 4 bits, impression type in the low 4
  std::uint8_t quality = 0;
  std::vector<FmrMinutiaBytes> minutiae;  // at most 255; the count byte is their number
  std::vector<std::uint8_t> extendedData;  // kept as read; its length is written before it
};

struct FMRecord {
  std::array<std::uint8_t, 4> formatIdentifier{'F', 'M', 'R', 0};
  std::array<std::uint8_t, 4> version{' ', '2', '0', 0};
  std::uint32_t recordLength = 0;
  std::uint16_t captureEquipment = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::uint16_t xResolution = 0;  // pixels per centimetre
  std::uint16_t yResolution = 0;
  std::uint8_t reserved = 0;
  std::vector<FmrView> views;  // the view count byte is their number
};

namespace sarn::processing::fmr {

// The record's bytes; the header's record length is written as it stands.
std::vector<std::uint8_t> Serialize(const FMRecord& record);

// Parses the bytes; nullopt when a count or length runs past their end.
std::optional<FMRecord> Parse(std::span<const std::uint8_t> bytes);

// True when the bytes hold a 19794-2 record whose first view can be read: "FMR" and " 20", a length field
// that covers the header and the first view's minutiae and lies within the bytes given (more bytes may follow),
// at least one view, and a non-zero image size and resolution.
bool IsReadableRecord(std::span<const std::uint8_t> bytes);

// 24 + the bytes of every view, as the header's length field should say.
std::uint32_t ComputedLength(const FMRecord& record);

// The minutia's 6 bytes: type in the top 2 bits of x, angle byte and quality.
FmrMinutiaBytes EncodeMinutia(int type, int x, int y, std::uint8_t angle, int quality);

// What a one-view record says besides its minutiae.
struct RecordHeader {
  int width = 0;
  int height = 0;
  int ppi = 0;  // both directions
  int fingerPosition = 0;
  int impressionType = 0;
};

// A one-view record of the minutiae (at most 255), its quality 0.
FMRecord FromMinutiae(const RecordHeader& header, std::span<const core::Minutia> minutiae);

// A one-view record of the compact record's first `count` minutiae (count at most 255); `convertAngle` false
// keeps each angle as a byte unchanged.
FMRecord FromCompact(const CXFRecord& compact, int count, bool convertAngle);

// A malloc'd FMRBuffer holding `bytes`, or nullptr.
FMRBuffer* MakeBuffer(std::span<const std::uint8_t> bytes);

// The bytes of a caller's buffer (empty for NULL or a negative length).
std::span<const std::uint8_t> BytesOf(const FMRBuffer* buffer);

}  // namespace sarn::processing::fmr
