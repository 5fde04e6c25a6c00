// Containers for key material and plaintext: every buffer they release is cleansed first, also the old buffers
// a growing container leaves behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sarn::core::crypto {

// Overwrites `size` bytes at `data` in a way the compiler cannot drop.
void Cleanse(void* data, std::size_t size);

template <typename T>
struct CleansingAllocator {
  using value_type = T;
  CleansingAllocator() noexcept = default;
  template <typename U>
  CleansingAllocator(const CleansingAllocator<U>&) noexcept {}
  T* allocate(std::size_t count) { return std::allocator<T>{}.allocate(count); }
  void deallocate(T* data, std::size_t count) noexcept {
    Cleanse(data, count * sizeof(T));
    std::allocator<T>{}.deallocate(data, count);
  }
  template <typename U>
  bool operator==(const CleansingAllocator<U>&) const noexcept {
    return true;
  }
};

// Ciphertexts, digests and other bytes that are no secret.
using Bytes = std::vector<std::uint8_t>;
// Session keys, plaintext blocks and templates.
using SecureBytes = std::vector<std::uint8_t, CleansingAllocator<std::uint8_t>>;
// Plaintext XML texts.
using SecureText = std::basic_string<char, std::char_traits<char>, CleansingAllocator<char>>;

inline std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
inline std::span<const std::uint8_t> AsBytes(const SecureText& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace sarn::core::crypto
