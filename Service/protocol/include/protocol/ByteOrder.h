// Little-endian fields at fixed offsets of a byte buffer. Callers pass buffers of the record's full size.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace sarn::protocol {

inline void PutInt32(std::span<std::uint8_t> out, std::size_t offset, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i) out[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

inline std::int32_t GetInt32(std::span<const std::uint8_t> in, std::size_t offset) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(in[offset + i]) << (8 * i);
  return static_cast<std::int32_t>(bits);
}

inline void PutFloat32(std::span<std::uint8_t> out, std::size_t offset, float value) {
  PutInt32(out, offset, std::bit_cast<std::int32_t>(value));
}

inline float GetFloat32(std::span<const std::uint8_t> in, std::size_t offset) {
  return std::bit_cast<float>(GetInt32(in, offset));
}

// Copies `field` to `offset`; the caller's buffer must hold it.
inline void PutBytes(std::span<std::uint8_t> out, std::size_t offset, std::span<const std::uint8_t> field) {
  std::memcpy(out.data() + offset, field.data(), field.size());
}

inline void GetBytes(std::span<const std::uint8_t> in, std::size_t offset, std::span<std::uint8_t> field) {
  std::memcpy(field.data(), in.data() + offset, field.size());
}

}  // namespace sarn::protocol
