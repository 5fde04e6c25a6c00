#include "Huffman.h"

#include <algorithm>

namespace sarn::wsq {
namespace {

constexpr int kReservedSymbol = 256;
constexpr int kAlphabet = 257;
constexpr int kMaxUnlimitedLength = kAlphabet + 1;

// Code lengths of the optimal code over the symbols with a frequency, the reserved one included.
std::array<int, kAlphabet> CodeLengths(const SymbolFrequencies& frequencies) {
  std::array<std::uint64_t, kAlphabet> weight{};
  std::copy(frequencies.begin(), frequencies.end(), weight.begin());
  weight[kReservedSymbol] = 1;
  std::array<int, kAlphabet> length{};
  std::array<int, kAlphabet> next{};
  next.fill(-1);
  std::vector<int> active;  // symbols with a weight, ascending
  for (int v = 0; v < kAlphabet; ++v) {
    if (weight[v] != 0) active.push_back(v);
  }
  for (;;) {
    int first = -1;
    int second = -1;
    // Least weights; among equals the higher symbol, so that low symbols get the shorter codes.
    for (const int v : active) {
      if (first < 0 || weight[v] <= weight[first]) {
        second = first;
        first = v;
      } else if (second < 0 || weight[v] <= weight[second]) {
        second = v;
      }
    }
    if (second < 0) break;
    weight[first] += weight[second];
    weight[second] = 0;
    active.erase(std::find(active.begin(), active.end(), second));
    int v = first;
    for (;;) {
      ++length[v];
      if (next[v] < 0) break;
      v = next[v];
    }
    next[v] = second;
    for (v = second; v >= 0; v = next[v]) ++length[v];
  }
  return length;
}

}  // namespace

HuffmanTable BuildHuffmanTable(SymbolFrequencies frequencies) {
  if (std::all_of(frequencies.begin(), frequencies.end(), [](std::uint64_t f) { return f == 0; })) {
    frequencies[kSymbolPositive8] = 1;
  }
  const auto length = CodeLengths(frequencies);
  std::array<int, kMaxUnlimitedLength + 1> bits{};
  for (int v = 0; v < kAlphabet; ++v) {
    if (length[v] > 0) ++bits[static_cast<std::size_t>(length[v])];
  }
  // Shorten codes over 16 bits: move pairs up into the shortest free slot below.
  for (int i = kMaxUnlimitedLength; i > kMaxCodeLength; --i) {
    while (bits[i] > 0) {
      int j = i - 2;
      while (bits[j] == 0) --j;
      bits[i] -= 2;
      bits[i - 1] += 1;
      bits[j + 1] += 2;
      bits[j] -= 1;
    }
  }
  int longest = kMaxCodeLength;
  while (bits[longest] == 0) --longest;
  bits[longest] -= 1;  // the reserved symbol's code: all ones

  HuffmanTable table;
  for (int i = 1; i <= kMaxCodeLength; ++i) table.counts[i - 1] = static_cast<std::uint8_t>(bits[i]);
  for (int size = 1; size <= kMaxUnlimitedLength; ++size) {
    for (int v = 0; v < kReservedSymbol; ++v) {
      if (length[v] == size) table.symbols.push_back(static_cast<std::uint8_t>(v));
    }
  }
  return table;
}

std::optional<std::array<CodeWord, 256>> EncoderCodes(const HuffmanTable& table) {
  std::array<CodeWord, 256> codes{};
  std::uint32_t code = 0;
  std::size_t index = 0;
  for (int length = 1; length <= kMaxCodeLength; ++length) {
    for (int i = 0; i < table.counts[length - 1]; ++i) {
      if (index >= table.symbols.size() || code >= (1u << length)) return std::nullopt;
      codes[table.symbols[index++]] = CodeWord{static_cast<std::uint16_t>(code), static_cast<std::uint8_t>(length)};
      ++code;
    }
    code <<= 1;
  }
  return codes;
}

std::optional<HuffmanDecoder> MakeDecoder(const HuffmanTable& table) {
  HuffmanDecoder decoder;
  decoder.symbols = table.symbols;
  std::int32_t code = 0;
  std::int32_t index = 0;
  std::size_t total = 0;
  for (int length = 1; length <= kMaxCodeLength; ++length) {
    const int count = table.counts[length - 1];
    total += static_cast<std::size_t>(count);
    decoder.firstIndex[length] = index;
    decoder.minCode[length] = code;
    decoder.maxCode[length] = count > 0 ? code + count - 1 : -1;
    if (count > 0 && code + count > (1 << length)) return std::nullopt;
    code += count;
    index += count;
    code <<= 1;
  }
  if (total != table.symbols.size()) return std::nullopt;
  // The shortest code matching the leading bits wins, as when reading bit by bit.
  for (int length = 1; length <= kLookupBits; ++length) {
    if (decoder.maxCode[length] < 0) continue;
    const int spread = kLookupBits - length;
    for (std::int32_t code = decoder.minCode[length]; code <= decoder.maxCode[length]; ++code) {
      const std::uint8_t symbol = decoder.symbols[static_cast<std::size_t>(decoder.firstIndex[length] + code -
                                                                           decoder.minCode[length])];
      for (std::uint32_t low = 0; low < (1u << spread); ++low) {
        ShortCode& entry = decoder.shortCodes[(static_cast<std::uint32_t>(code) << spread) | low];
        if (entry.length == 0) entry = ShortCode{symbol, static_cast<std::uint8_t>(length)};
      }
    }
  }
  return decoder;
}

}  // namespace sarn::wsq
