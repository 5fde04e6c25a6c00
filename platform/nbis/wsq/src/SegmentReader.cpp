#include "SegmentReader.h"

#include "Constants.h"
#include "nbis/wsq.h"

namespace sarn::wsq {

bool ByteReader::Byte(std::uint8_t& value) {
  if (Remaining() < 1) return false;
  value = data_[position_++];
  return true;
}

bool ByteReader::Word(std::uint16_t& value) {
  if (Remaining() < 2) return false;
  value = static_cast<std::uint16_t>((data_[position_] << 8) | data_[position_ + 1]);
  position_ += 2;
  return true;
}

bool ByteReader::Long(std::uint32_t& value) {
  std::uint16_t high = 0;
  std::uint16_t low = 0;
  if (Remaining() < 4) return false;
  Word(high);
  Word(low);
  value = (static_cast<std::uint32_t>(high) << 16) | low;
  return true;
}

bool ByteReader::Take(std::size_t count, std::span<const std::uint8_t>& part) {
  if (Remaining() < count) return false;
  part = data_.subspan(position_, count);
  position_ += count;
  return true;
}

int ReadSegmentPayload(ByteReader& reader, std::span<const std::uint8_t>& payload) {
  std::uint16_t length = 0;
  if (!reader.Word(length) || length < 2) return kWsqMalformed;
  return reader.Take(length - 2u, payload) ? kWsqOk : kWsqMalformed;
}

namespace {

bool ReadScaled16(ByteReader& reader, ScaledNumber& number) {
  std::uint16_t mantissa = 0;
  if (!reader.Byte(number.exponent) || !reader.Word(mantissa)) return false;
  number.mantissa = mantissa;
  return true;
}

bool ReadTaps(ByteReader& reader, unsigned count, std::vector<StoredTap>& taps) {
  taps.resize(count);
  for (StoredTap& tap : taps) {
    std::uint8_t sign = 0;
    if (!reader.Byte(sign) || !reader.Byte(tap.magnitude.exponent) || !reader.Long(tap.magnitude.mantissa)) {
      return false;
    }
    if (sign > 1) return false;
    tap.negative = sign == 1;
  }
  return true;
}

}  // namespace

int ParseTransformTable(std::span<const std::uint8_t> payload, TransformTable& table) {
  ByteReader reader(payload);
  std::uint8_t low = 0;
  std::uint8_t high = 0;
  if (!reader.Byte(low) || !reader.Byte(high)) return kWsqMalformed;
  if (low == 0 || high == 0 || low % 2 != high % 2) return kWsqMalformed;
  if (low > kMaxFilterTaps || high > kMaxFilterTaps) return kWsqUnsupported;
  table.lowLength = low;
  table.highLength = high;
  if (!ReadTaps(reader, StoredTapCount(low), table.lowHalf) || !ReadTaps(reader, StoredTapCount(high), table.highHalf)) {
    return kWsqMalformed;
  }
  return reader.Remaining() == 0 ? kWsqOk : kWsqMalformed;
}

int ParseQuantisationTable(std::span<const std::uint8_t> payload, QuantisationTable& table) {
  if (payload.size() != static_cast<std::size_t>(kDqtLength - 2)) return kWsqMalformed;
  ByteReader reader(payload);
  ReadScaled16(reader, table.binCentre);
  for (int k = 0; k < kSubbandCount; ++k) {
    ReadScaled16(reader, table.binWidth[k]);
    ReadScaled16(reader, table.zeroBin[k]);
  }
  return kWsqOk;
}

int ParseFrameHeader(std::span<const std::uint8_t> payload, FrameHeader& frame) {
  if (payload.size() != static_cast<std::size_t>(kSofLength - 2)) return kWsqMalformed;
  ByteReader reader(payload);
  reader.Byte(frame.black);
  reader.Byte(frame.white);
  reader.Word(frame.height);
  reader.Word(frame.width);
  ReadScaled16(reader, frame.shift);
  ReadScaled16(reader, frame.scale);
  reader.Byte(frame.encoder);
  reader.Word(frame.software);
  if (frame.width == 0 || frame.height == 0) return kWsqMalformed;
  return kWsqOk;
}

int ParseHuffmanTables(std::span<const std::uint8_t> payload,
                       std::array<std::optional<HuffmanDecoder>, kMaxHuffmanTables>& tables) {
  ByteReader reader(payload);
  if (reader.Remaining() == 0) return kWsqMalformed;
  while (reader.Remaining() > 0) {
    std::uint8_t id = 0;
    HuffmanTable table;
    if (!reader.Byte(id) || id >= kMaxHuffmanTables) return kWsqMalformed;
    std::size_t total = 0;
    for (std::uint8_t& count : table.counts) {
      if (!reader.Byte(count)) return kWsqMalformed;
      total += count;
    }
    std::span<const std::uint8_t> symbols;
    if (total > 256 || !reader.Take(total, symbols)) return kWsqMalformed;
    table.symbols.assign(symbols.begin(), symbols.end());
    auto decoder = MakeDecoder(table);
    if (!decoder) return kWsqMalformed;
    tables[id] = std::move(*decoder);
  }
  return kWsqOk;
}

int ParseRestartInterval(std::span<const std::uint8_t> payload, std::uint16_t& interval) {
  if (payload.size() != static_cast<std::size_t>(kDriLength - 2)) return kWsqMalformed;
  ByteReader reader(payload);
  reader.Word(interval);
  return kWsqOk;
}

int ParseBlockHeader(std::span<const std::uint8_t> payload, int& tableId) {
  if (payload.size() != static_cast<std::size_t>(kSobLength - 2)) return kWsqMalformed;
  tableId = payload[0];
  return tableId < kMaxHuffmanTables ? kWsqOk : kWsqMalformed;
}

}  // namespace sarn::wsq
