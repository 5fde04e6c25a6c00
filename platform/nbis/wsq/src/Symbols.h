// Quantised indices as Huffman symbols: zero runs, small values, and escapes with 8 or 16 extra bits.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "Huffman.h"

namespace sarn::wsq {

struct CodedSymbol {
  std::uint8_t symbol = 0;
  std::uint8_t extraBits = 0;  // 0, 8 or 16
  std::uint16_t extra = 0;
};

// Appends the symbols of `indices`; false when an index is beyond the 16-bit escapes.
bool AppendSymbols(std::span<const std::int32_t> indices, std::vector<CodedSymbol>& out);

void CountSymbols(std::span<const CodedSymbol> symbols, SymbolFrequencies& frequencies);

}  // namespace sarn::wsq
