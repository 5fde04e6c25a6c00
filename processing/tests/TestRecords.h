// Fixture builders of the processing tests: compact records, minutiae records and images.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "processing/CompactRecord.h"
#include "processing/MinutiaeRecord.h"

namespace sarn::processing::testing {

struct CompactDeleter {
  void operator()(CXFRecord* r) const { CXFRecordDestroy(r); }
};
using CompactPtr = std::unique_ptr<CXFRecord, CompactDeleter>;

struct BufferDeleter {
  void operator()(FMRBuffer* b) const { FMRBufferFree(b); }
};
using BufferPtr = std::unique_ptr<FMRBuffer, BufferDeleter>;

// A compact record of `count` minutiae with distinct positions, angles and types.
inline CompactPtr MakeCompact(int count, int width = 400, int height = 500, int dpi = 500) {
  CXFRecord* record = nullptr;
  CXFRecordCreate(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height),
                  static_cast<std::uint16_t>(dpi), static_cast<std::uint16_t>(dpi), 0, &record);
  if (count > 0) {
    auto** minutiae = static_cast<CXFMinutia**>(std::calloc(static_cast<std::size_t>(count), sizeof(CXFMinutia*)));
    for (int i = 0; i < count; ++i) {
      minutiae[i] = CXFMinutiaCreate(10 + i % 300, 20 + i / 2, i % 2 == 0 ? 1 : 2, i % 180, 25 + i % 76);
    }
    CXFRecordSetMinutiae(record, count, minutiae);
  }
  return CompactPtr(record);
}

inline std::vector<std::uint8_t> BytesOf(const FMRBuffer* buffer) {
  return std::vector<std::uint8_t>(buffer->data, buffer->data + buffer->length);
}

// The serialised minutiae record of a compact record of `count` minutiae.
inline std::vector<std::uint8_t> MakeFmrBytes(int count) {
  auto compact = MakeCompact(count);
  FMRBuffer* buffer = nullptr;
  FMRecordCreateFromCXFRecord(compact.get(), &buffer);
  BufferPtr owned(buffer);
  return BytesOf(buffer);
}

// A view of `bytes` as a caller's FMRBuffer (not owned).
inline FMRBuffer ViewOf(std::vector<std::uint8_t>& bytes) {
  return FMRBuffer{bytes.data(), static_cast<int>(bytes.size())};
}

inline std::string Hex(const std::uint8_t* bytes, std::size_t count) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    if (i) out += ' ';
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

}  // namespace sarn::processing::testing
