// Fixed-width texts and byte buffers of the core's state. A text of width W holds at most W - 1 characters and
// its zero; a write that does not fit is refused and leaves the old contents. Storage lives on the heap, so the
// 200,000-character results cost nothing on the stack.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>

#include "crypto/SecureBytes.h"

namespace sarn::core::state {

template <std::size_t Width>
class BoundedText {
  static_assert(Width >= 1);

 public:
  static constexpr std::size_t kWidth = Width;
  static constexpr std::size_t kMaxLength = Width - 1;

  BoundedText() : chars_(std::make_unique<char[]>(Width)) {}
  BoundedText(const BoundedText& other) : BoundedText() { std::memcpy(chars_.get(), other.chars_.get(), Width); }
  BoundedText& operator=(const BoundedText& other) {
    if (this != &other) std::memcpy(chars_.get(), other.chars_.get(), Width);
    return *this;
  }
  ~BoundedText() { crypto::Cleanse(chars_.get(), Width); }

  // False, and nothing changed, when `text` is longer than kMaxLength.
  bool Assign(std::string_view text) {
    if (text.size() > kMaxLength) return false;
    std::memcpy(chars_.get(), text.data(), text.size());
    chars_[text.size()] = '\0';
    return true;
  }

  std::size_t Length() const { return strnlen(chars_.get(), kMaxLength); }
  std::string_view View() const { return {chars_.get(), Length()}; }
  const char* CStr() const { return chars_.get(); }
  bool Empty() const { return chars_[0] == '\0'; }

  // The empty text (only the first character is cleared).
  void Clear() { chars_[0] = '\0'; }
  // Zeroes the first `count` characters (all by default).
  void Wipe(std::size_t count = Width) { crypto::Cleanse(chars_.get(), std::min(count, Width)); }

  // The whole area for writers that put a zero-terminated text of at most kMaxLength characters there.
  std::span<char> Area() { return {chars_.get(), Width}; }

 private:
  std::unique_ptr<char[]> chars_;
};

// A byte buffer of fixed capacity with the length of its contents kept beside it.
template <std::size_t Capacity>
class ByteBuffer {
 public:
  static constexpr std::size_t kCapacity = Capacity;

  ByteBuffer() : bytes_(std::make_unique<std::uint8_t[]>(Capacity)) {}
  ~ByteBuffer() { crypto::Cleanse(bytes_.get(), Capacity); }
  ByteBuffer(const ByteBuffer&) = delete;
  ByteBuffer& operator=(const ByteBuffer&) = delete;

  // False, and nothing changed, when `data` is longer than the capacity.
  bool Assign(std::span<const std::uint8_t> data) {
    if (data.size() > Capacity) return false;
    std::copy(data.begin(), data.end(), bytes_.get());
    length_ = data.size();
    return true;
  }

  std::size_t Length() const { return length_; }
  // The kept bytes: the first Length() bytes of the buffer.
  std::span<const std::uint8_t> Bytes() const { return {bytes_.get(), length_}; }

  // Length 0 and the first byte cleared.
  void Clear() {
    length_ = 0;
    bytes_[0] = 0;
  }
  // Zeroes the whole buffer; the length stays.
  void Wipe() { crypto::Cleanse(bytes_.get(), Capacity); }

  // For tests and producers that write the area themselves: sets the kept length (at most the capacity).
  bool SetLength(std::size_t length) {
    if (length > Capacity) return false;
    length_ = length;
    return true;
  }
  std::span<std::uint8_t> Area() { return {bytes_.get(), Capacity}; }

 private:
  std::unique_ptr<std::uint8_t[]> bytes_;
  std::size_t length_ = 0;
};

}  // namespace sarn::core::state
