// Huffman tables as a DHT segment carries them (code counts per length and the symbols in code order), built
// from symbol frequencies for the encoder and turned into lookup tables for both directions.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "Constants.h"

namespace sarn::wsq {

struct HuffmanTable {
  std::array<std::uint8_t, kMaxCodeLength> counts{};  // counts[i]: codes of length i + 1
  std::vector<std::uint8_t> symbols;
  bool operator==(const HuffmanTable&) const = default;
};

using SymbolFrequencies = std::array<std::uint64_t, 256>;

// Optimal code lengths limited to 16 bits; the all-ones code of the longest length stays unused. A table with no
// frequencies gets one code, so that every table holds one.
HuffmanTable BuildHuffmanTable(SymbolFrequencies frequencies);

struct CodeWord {
  std::uint16_t bits = 0;
  std::uint8_t length = 0;  // 0: symbol has no code
};

// Canonical codes per symbol; nothing when the counts over-fill the code space.
std::optional<std::array<CodeWord, 256>> EncoderCodes(const HuffmanTable& table);

inline constexpr int kLookupBits = 8;

// A code of at most kLookupBits bits found from the next kLookupBits bits of the stream; length 0 when the code
// there is longer (or there is none).
struct ShortCode {
  std::uint8_t symbol = 0;
  std::uint8_t length = 0;
};

// Decoding state for one table: for each length the range of codes and where their symbols start, and the short
// codes by their leading bits.
struct HuffmanDecoder {
  std::array<std::int32_t, kMaxCodeLength + 1> maxCode{};  // -1: no code of that length
  std::array<std::int32_t, kMaxCodeLength + 1> minCode{};
  std::array<std::int32_t, kMaxCodeLength + 1> firstIndex{};
  std::vector<std::uint8_t> symbols;
  std::array<ShortCode, 1u << kLookupBits> shortCodes{};
};

std::optional<HuffmanDecoder> MakeDecoder(const HuffmanTable& table);

}  // namespace sarn::wsq
