// Numbers in byte layouts, written and read field by field with explicit byte order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace sarn::processing {

inline void AppendBigEndian(std::vector<std::uint8_t>& out, std::uint64_t value, int width) {
  for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) {
    out.push_back(static_cast<std::uint8_t>(value >> shift));
  }
}

inline void AppendLittleEndian(std::vector<std::uint8_t>& out, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) {
    out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
}

inline void PutBigEndian(std::uint8_t* at, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) {
    at[i] = static_cast<std::uint8_t>(value >> ((width - 1 - i) * 8));
  }
}

inline std::uint64_t ReadBigEndian(const std::uint8_t* at, int width) {
  std::uint64_t value = 0;
  for (int i = 0; i < width; ++i) {
    value = (value << 8) | at[i];
  }
  return value;
}

// A reader that never passes the end of its bytes: a read beyond it fails and marks the reader.
class BoundedReader {
 public:
  explicit BoundedReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool Has(std::size_t count) const { return ok_ && bytes_.size() - position_ >= count; }

  std::uint64_t Number(int width) {
    if (!Has(static_cast<std::size_t>(width))) {
      ok_ = false;
      return 0;
    }
    std::uint64_t value = ReadBigEndian(bytes_.data() + position_, width);
    position_ += static_cast<std::size_t>(width);
    return value;
  }

  std::span<const std::uint8_t> Bytes(std::size_t count) {
    if (!Has(count)) {
      ok_ = false;
      return {};
    }
    auto part = bytes_.subspan(position_, count);
    position_ += count;
    return part;
  }

  bool Ok() const { return ok_; }
  std::size_t Position() const { return position_; }
  std::size_t Remaining() const { return bytes_.size() - position_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
  bool ok_ = true;
};

}  // namespace sarn::processing
