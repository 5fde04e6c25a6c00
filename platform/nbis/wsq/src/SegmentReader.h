// Bounded big-endian reading of a WSQ stream and the parsers of its table and header segments. Every read is
// checked against the bytes given; a parser returns kWsqOk or the code for what it found.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "BitAllocation.h"
#include "Filters.h"
#include "Huffman.h"
#include "Segments.h"

namespace sarn::wsq {

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}
  bool Byte(std::uint8_t& value);
  bool Word(std::uint16_t& value);
  bool Long(std::uint32_t& value);
  // The next `count` bytes as their own reader.
  bool Take(std::size_t count, std::span<const std::uint8_t>& part);
  std::size_t Position() const { return position_; }
  void Seek(std::size_t position) { position_ = position < data_.size() ? position : data_.size(); }
  std::size_t Remaining() const { return data_.size() - position_; }
  std::span<const std::uint8_t> Data() const { return data_; }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t position_ = 0;
};

// Reads a segment's length field and returns its payload (the bytes after the length).
int ReadSegmentPayload(ByteReader& reader, std::span<const std::uint8_t>& payload);

int ParseTransformTable(std::span<const std::uint8_t> payload, TransformTable& table);
int ParseQuantisationTable(std::span<const std::uint8_t> payload, QuantisationTable& table);
int ParseFrameHeader(std::span<const std::uint8_t> payload, FrameHeader& frame);
int ParseHuffmanTables(std::span<const std::uint8_t> payload,
                       std::array<std::optional<HuffmanDecoder>, kMaxHuffmanTables>& tables);
int ParseRestartInterval(std::span<const std::uint8_t> payload, std::uint16_t& interval);
int ParseBlockHeader(std::span<const std::uint8_t> payload, int& tableId);

}  // namespace sarn::wsq
