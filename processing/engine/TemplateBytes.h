// Bounded byte cursors for the template writer and reader, and the template's fixed layout values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace sarn::engine {

inline constexpr uint8_t kFlagQualityBytes = 0x01;
inline constexpr uint8_t kFlagSingularPoints = 0x02;
inline constexpr uint8_t kFlagOrientation = 0x04;
inline constexpr int32_t kOriginBias = 2048;       // origin coordinates are stored plus this
inline constexpr int32_t kLargestOffset = 2047;    // 11-bit offsets from the origin
inline constexpr int32_t kNoQualityByte = 255;

// Orientation block codes.
inline constexpr uint8_t kCodeLargestOrientation = 119;
inline constexpr uint8_t kCodeValue120 = 120;
inline constexpr uint8_t kCodeEmptyCell = 126;
inline constexpr uint8_t kCodeOtherValue = 127;    // any cell value 121..254
inline constexpr uint8_t kCodeRepeat = 0x80;       // + n: n + 1 cells equal to the current value
inline constexpr uint8_t kCodeDeltas = 0xA0;       // + n: n + 1 bytes of two 4-bit deltas
inline constexpr uint8_t kCodeEmptyRun = 0xC0;     // alone: rest of the row empty; + n: n + 1 empty cells
inline constexpr uint8_t kCodeEmptyRows = 0xE0;    // alone: rest of the grid empty; + n: rest of row and n rows
inline constexpr int32_t kLongestRun = 32;
inline constexpr int32_t kDeltaBias = 8;

// Writes into a buffer already checked to hold the largest template; a write past its end is dropped.
class ByteSink {
 public:
  explicit ByteSink(std::span<uint8_t> out) : out_(out) {}
  void Put(uint8_t byte) {
    if (position_ < out_.size()) out_[position_] = byte;
    ++position_;
  }
  void PutLittleEndian(uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) Put(static_cast<uint8_t>(value >> (8 * i)));
  }
  // Rewrites `bytes` bytes written earlier at `at`.
  void PatchLittleEndian(std::size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes && at + i < out_.size(); ++i) out_[at + i] = static_cast<uint8_t>(value >> (8 * i));
  }
  std::size_t position() const { return position_; }

 private:
  std::span<uint8_t> out_;
  std::size_t position_ = 0;
};

// Reads from the given bytes only; every read says whether the bytes were there.
class ByteSource {
 public:
  explicit ByteSource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool Get(uint8_t& byte) {
    if (position_ >= bytes_.size()) return false;
    byte = bytes_[position_++];
    return true;
  }
  bool GetLittleEndian(int bytes, uint32_t& value) {
    if (bytes_.size() - position_ < static_cast<std::size_t>(bytes)) return false;
    value = 0;
    for (int i = 0; i < bytes; ++i) value |= uint32_t{bytes_[position_++]} << (8 * i);
    return true;
  }
  std::size_t position() const { return position_; }

 private:
  std::span<const uint8_t> bytes_;
  std::size_t position_ = 0;
};

}  // namespace sarn::engine
