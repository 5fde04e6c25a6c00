#include "BlockDecoder.h"

#include <bit>

#include "Constants.h"
#include "nbis/wsq.h"

namespace sarn::wsq {
namespace {

// Reads entropy-coded bits ahead into a word, a whole data byte at a time, up to the next marker or the end.
class EntropyReader {
 public:
  EntropyReader(std::span<const std::uint8_t> data, std::size_t start) : data_(data), position_(start) {}

  // `count` (at most 16) bits; false at the end of the data or at a marker: a code or escape cut off there.
  bool Bits(int count, std::uint32_t& value) {
    if (bitCount_ < count) Fill();
    if (bitCount_ < count) return false;
    bitCount_ -= count;
    value = static_cast<std::uint32_t>(buffer_ >> bitCount_) & ((1u << count) - 1u);
    return true;
  }

  // The next kLookupBits bits without taking them; false when fewer are left before a marker or the end.
  bool Peek(std::uint32_t& value) {
    if (bitCount_ < kLookupBits) Fill();
    if (bitCount_ < kLookupBits) return false;
    value = static_cast<std::uint32_t>(buffer_ >> (bitCount_ - kLookupBits)) & ((1u << kLookupBits) - 1u);
    return true;
  }

  void Skip(int count) { bitCount_ -= count; }

  // Consumes a restart marker that follows the current byte when what is left of that byte is padding (a
  // symbol may still end in it); kWsqMalformed when the marker is out of order.
  int SkipRestart() {
    Fill();
    if (bitCount_ >= 8) return kWsqOk;  // data bytes come first
    if (position_ + 1 >= data_.size() || data_[position_] != 0xFF) return kWsqOk;
    const std::uint8_t code = data_[position_ + 1];
    if (code < kMarkerRst0 || code > kMarkerRst7) return kWsqOk;
    const std::uint64_t padding = (std::uint64_t{1} << bitCount_) - 1u;
    if ((buffer_ & padding) != padding) return kWsqOk;
    if (code != kMarkerRst0 + nextRestart_) return kWsqMalformed;
    nextRestart_ = (nextRestart_ + 1) % 8;
    position_ += 2;
    bitCount_ = 0;
    return kWsqOk;
  }

  // Just past the byte the last bit taken came from.
  std::size_t Position() const {
    const int unread = bitCount_ / 8;
    const std::uint64_t unreadMask = (std::uint64_t{1} << unread) - 1u;
    return position_ - static_cast<std::size_t>(unread) - static_cast<std::size_t>(std::popcount(stuffed_ & unreadMask));
  }

 private:
  void Fill() {
    while (bitCount_ <= 56 && position_ < data_.size()) {
      const std::uint8_t byte = data_[position_];
      const bool stuffed = byte == 0xFF;
      if (stuffed && (position_ + 1 >= data_.size() || data_[position_ + 1] != 0x00)) return;
      position_ += stuffed ? 2 : 1;
      buffer_ = (buffer_ << 8) | byte;
      bitCount_ += 8;
      stuffed_ = (stuffed_ << 1) | (stuffed ? 1u : 0u);
    }
  }

  std::span<const std::uint8_t> data_;
  std::size_t position_;    // next byte to read into the word
  std::uint64_t buffer_ = 0;  // the low bitCount_ bits are still to be taken
  int bitCount_ = 0;
  std::uint64_t stuffed_ = 0;  // bit i: the i-th latest byte read came with a stuffed 0x00
  int nextRestart_ = 0;
};

bool DecodeSymbol(EntropyReader& reader, const HuffmanDecoder& table, std::uint8_t& symbol) {
  std::uint32_t leading = 0;
  if (reader.Peek(leading)) {
    const ShortCode& entry = table.shortCodes[leading];
    if (entry.length > 0) {
      reader.Skip(entry.length);
      symbol = entry.symbol;
      return true;
    }
  }
  std::int32_t code = 0;
  for (int length = 1; length <= kMaxCodeLength; ++length) {
    std::uint32_t bit = 0;
    if (!reader.Bits(1, bit)) return false;
    code = (code << 1) | static_cast<std::int32_t>(bit);
    if (table.maxCode[length] >= 0 && code <= table.maxCode[length] && code >= table.minCode[length]) {
      const std::int32_t index = table.firstIndex[length] + code - table.minCode[length];
      if (index < 0 || static_cast<std::size_t>(index) >= table.symbols.size()) return false;
      symbol = table.symbols[static_cast<std::size_t>(index)];
      return true;
    }
  }
  return false;
}

}  // namespace

int DecodeBlock(std::span<const std::uint8_t> data, std::size_t start, const HuffmanDecoder& table,
                std::size_t count, std::vector<std::int32_t>& indices, std::size_t& end) {
  indices.assign(count, 0);
  EntropyReader reader(data, start);
  std::size_t filled = 0;
  while (filled < count) {
    if (reader.SkipRestart() != kWsqOk) return kWsqMalformed;
    std::uint8_t symbol = 0;
    if (!DecodeSymbol(reader, table, symbol)) return kWsqMalformed;
    std::uint64_t run = 0;
    std::int64_t value = 0;
    std::uint32_t extra = 0;
    if (symbol >= 1 && symbol <= kMaxDirectZeroRun) {
      run = symbol;
    } else if (symbol == kSymbolZeroRun8 || symbol == kSymbolZeroRun16) {
      if (!reader.Bits(symbol == kSymbolZeroRun8 ? 8 : 16, extra)) return kWsqMalformed;
      run = extra;
    } else if (symbol >= kSymbolPositive8 && symbol <= kSymbolNegative16) {
      const bool wide = symbol == kSymbolPositive16 || symbol == kSymbolNegative16;
      if (!reader.Bits(wide ? 16 : 8, extra)) return kWsqMalformed;
      const bool negative = symbol == kSymbolNegative8 || symbol == kSymbolNegative16;
      value = negative ? -static_cast<std::int64_t>(extra) : static_cast<std::int64_t>(extra);
      if (value == 0) run = 1;
    } else if (symbol > kSymbolZeroRun16 && symbol != kDirectValueOffset && symbol < 255) {
      value = static_cast<std::int64_t>(symbol) - kDirectValueOffset;
    } else {
      return kWsqMalformed;
    }
    if (value != 0) {
      indices[filled++] = static_cast<std::int32_t>(value);
    } else {
      if (run > count - filled) return kWsqMalformed;
      filled += run;
    }
  }
  end = reader.Position();
  return kWsqOk;
}

}  // namespace sarn::wsq
