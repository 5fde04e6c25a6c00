#include "Symbols.h"

#include <cstdlib>

#include "Constants.h"

namespace sarn::wsq {
namespace {

constexpr std::uint64_t kMax8 = 0xFF;

void AppendZeroRun(std::uint64_t run, std::vector<CodedSymbol>& out) {
  while (run > 0) {
    const std::uint64_t part = run > kMaxEscapedMagnitude ? kMaxEscapedMagnitude : run;
    if (part <= kMaxDirectZeroRun) {
      out.push_back(CodedSymbol{static_cast<std::uint8_t>(part), 0, 0});
    } else if (part <= kMax8) {
      out.push_back(CodedSymbol{kSymbolZeroRun8, 8, static_cast<std::uint16_t>(part)});
    } else {
      out.push_back(CodedSymbol{kSymbolZeroRun16, 16, static_cast<std::uint16_t>(part)});
    }
    run -= part;
  }
}

bool AppendValue(std::int64_t value, std::vector<CodedSymbol>& out) {
  if (value > 0 && value <= kMaxDirectPositive) {
    out.push_back(CodedSymbol{static_cast<std::uint8_t>(kDirectValueOffset + value), 0, 0});
    return true;
  }
  if (value < 0 && -value <= kMaxDirectNegative) {
    out.push_back(CodedSymbol{static_cast<std::uint8_t>(kDirectValueOffset + value), 0, 0});
    return true;
  }
  const std::uint64_t magnitude = static_cast<std::uint64_t>(value < 0 ? -value : value);
  if (magnitude > kMaxEscapedMagnitude) return false;
  const bool wide = magnitude > kMax8;
  const std::uint8_t symbol = value > 0 ? (wide ? kSymbolPositive16 : kSymbolPositive8)
                                        : (wide ? kSymbolNegative16 : kSymbolNegative8);
  out.push_back(CodedSymbol{symbol, static_cast<std::uint8_t>(wide ? 16 : 8), static_cast<std::uint16_t>(magnitude)});
  return true;
}

}  // namespace

bool AppendSymbols(std::span<const std::int32_t> indices, std::vector<CodedSymbol>& out) {
  std::uint64_t run = 0;
  for (const std::int64_t value : indices) {
    if (value == 0) {
      ++run;
      continue;
    }
    AppendZeroRun(run, out);
    run = 0;
    if (!AppendValue(value, out)) return false;
  }
  AppendZeroRun(run, out);
  return true;
}

void CountSymbols(std::span<const CodedSymbol> symbols, SymbolFrequencies& frequencies) {
  for (const CodedSymbol& s : symbols) ++frequencies[s.symbol];
}

}  // namespace sarn::wsq
