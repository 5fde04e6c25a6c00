// Writing an ISO/IEC 19794-2:2005 finger minutiae record with one finger view, field by field, big-endian.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace sarn::csd200 {

enum class MinutiaKind : std::uint8_t { Ending = 1, Bifurcation = 2 };

struct IsoMinutia {
  MinutiaKind kind = MinutiaKind::Ending;
  std::uint16_t x = 0;      // pixels, 14 bits
  std::uint16_t y = 0;      // pixels, 14 bits
  std::uint8_t angle = 0;   // units of 360 / 256 degrees
  std::uint8_t quality = 0; // 0..100
};

struct IsoFingerView {
  std::uint16_t imageWidth = 0;
  std::uint16_t imageHeight = 0;
  std::uint16_t resolutionPixelsPerCm = 197;
  std::uint8_t fingerPosition = 0;
  std::uint8_t impressionType = 0;
  std::uint8_t fingerQuality = 0;
  std::vector<IsoMinutia> minutiae;
};

inline constexpr std::size_t kIsoHeaderBytes = 24;
inline constexpr std::size_t kIsoViewHeaderBytes = 4;
inline constexpr std::size_t kIsoMinutiaBytes = 6;
inline constexpr std::size_t kIsoExtendedLengthBytes = 2;

std::size_t IsoRecordBytes(std::size_t minutiae);

// Writes the record into `out`; nullopt, with `out` untouched, when it does not fit or a value is out of range.
std::optional<std::size_t> WriteIsoRecord(const IsoFingerView& view, std::span<std::uint8_t> out);

}  // namespace sarn::csd200
