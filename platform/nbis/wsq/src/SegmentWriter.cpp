#include "SegmentWriter.h"

#include "Constants.h"

namespace sarn::wsq {
namespace {

void Scaled16(ByteSink& sink, const ScaledNumber& number) {
  sink.Byte(number.exponent);
  sink.Word(static_cast<std::uint16_t>(number.mantissa));
}

void Taps(ByteSink& sink, const std::vector<StoredTap>& taps) {
  for (const StoredTap& tap : taps) {
    sink.Byte(tap.negative ? 1 : 0);
    sink.Byte(tap.magnitude.exponent);
    sink.Long(tap.magnitude.mantissa);
  }
}

constexpr int kTapBytes = 6;

}  // namespace

void WriteComment(ByteSink& sink, std::string_view text) {
  sink.Marker(kMarkerCom);
  sink.Word(static_cast<std::uint16_t>(2 + text.size()));
  for (const char c : text) sink.Byte(static_cast<std::uint8_t>(c));
}

void WriteTransformTable(ByteSink& sink, const TransformTable& table) {
  sink.Marker(kMarkerDtt);
  sink.Word(static_cast<std::uint16_t>(4 + kTapBytes * (table.lowHalf.size() + table.highHalf.size())));
  sink.Byte(static_cast<std::uint8_t>(table.lowLength));
  sink.Byte(static_cast<std::uint8_t>(table.highLength));
  Taps(sink, table.lowHalf);
  Taps(sink, table.highHalf);
}

void WriteQuantisationTable(ByteSink& sink, const QuantisationTable& table) {
  sink.Marker(kMarkerDqt);
  sink.Word(kDqtLength);
  Scaled16(sink, table.binCentre);
  for (int k = 0; k < kSubbandCount; ++k) {
    Scaled16(sink, table.binWidth[k]);
    Scaled16(sink, table.zeroBin[k]);
  }
}

void WriteFrameHeader(ByteSink& sink, const FrameHeader& frame) {
  sink.Marker(kMarkerSof);
  sink.Word(kSofLength);
  sink.Byte(frame.black);
  sink.Byte(frame.white);
  sink.Word(frame.height);
  sink.Word(frame.width);
  Scaled16(sink, frame.shift);
  Scaled16(sink, frame.scale);
  sink.Byte(frame.encoder);
  sink.Word(frame.software);
}

void WriteHuffmanTables(ByteSink& sink, const std::vector<std::pair<int, HuffmanTable>>& tables) {
  std::size_t length = 2;
  for (const auto& [id, table] : tables) length += 1 + kMaxCodeLength + table.symbols.size();
  sink.Marker(kMarkerDht);
  sink.Word(static_cast<std::uint16_t>(length));
  for (const auto& [id, table] : tables) {
    sink.Byte(static_cast<std::uint8_t>(id));
    for (const std::uint8_t count : table.counts) sink.Byte(count);
    for (const std::uint8_t symbol : table.symbols) sink.Byte(symbol);
  }
}

void WriteRestartInterval(ByteSink& sink, std::uint16_t interval) {
  sink.Marker(kMarkerDri);
  sink.Word(kDriLength);
  sink.Word(interval);
}

void WriteBlockHeader(ByteSink& sink, int tableId) {
  sink.Marker(kMarkerSob);
  sink.Word(kSobLength);
  sink.Byte(static_cast<std::uint8_t>(tableId));
}

}  // namespace sarn::wsq
