// One capture's ISO/IEC 19794-2 template: room for 9,999 bytes and the length held.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "crypto/SecureBytes.h"

namespace sarn::core::image {

class TemplateBuffer {
 public:
  static constexpr int kCapacity = 9999;

  TemplateBuffer() = default;
  TemplateBuffer(const TemplateBuffer&) = default;
  TemplateBuffer& operator=(const TemplateBuffer&) = default;
  ~TemplateBuffer() { Reset(); }

  // Length 0; then, for bytes of 0..9,999, the copy. NULL bytes or a length outside 0..9,999 keep length 0.
  void Set(const std::uint8_t* bytes, int length) {
    Reset();
    if (bytes == nullptr || length < 0 || length > kCapacity) return;
    std::copy(bytes, bytes + length, data_.begin());
    length_ = length;
  }
  void Set(std::span<const std::uint8_t> bytes) {
    Set(bytes.data(), bytes.size() > static_cast<std::size_t>(kCapacity) ? -1 : static_cast<int>(bytes.size()));
  }
  void Reset() {
    crypto::Cleanse(data_.data(), data_.size());
    length_ = 0;
  }
  // Copies the held bytes to `destination` (which must hold them) and returns the length.
  int CopyTo(std::span<std::uint8_t> destination) const {
    if (destination.size() < static_cast<std::size_t>(length_)) return 0;
    std::copy(data_.begin(), data_.begin() + length_, destination.begin());
    return length_;
  }

  int Length() const { return length_; }
  std::span<const std::uint8_t> Bytes() const { return {data_.data(), static_cast<std::size_t>(length_)}; }

 private:
  std::array<std::uint8_t, kCapacity> data_{};
  int length_ = 0;
};

}  // namespace sarn::core::image
