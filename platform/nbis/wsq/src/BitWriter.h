// Big-endian byte output for marker segments, and the bit packer for entropy-coded data: most significant bit
// first, a 0x00 stuffed after every 0xFF data byte, 1-bits padding the last byte before a marker.
#pragma once

#include <cstdint>
#include <vector>

namespace sarn::wsq {

class ByteSink {
 public:
  explicit ByteSink(std::vector<std::uint8_t>& out) : out_(out) {}
  void Byte(std::uint8_t value) { out_.push_back(value); }
  void Word(std::uint16_t value);
  void Long(std::uint32_t value);
  void Marker(std::uint8_t code);
  std::vector<std::uint8_t>& Bytes() { return out_; }

 private:
  std::vector<std::uint8_t>& out_;
};

class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  // The low `count` bits of `bits` (count at most 32), most significant first.
  void Put(std::uint32_t bits, int count);
  void PadToByte();

 private:
  void Emit(std::uint8_t byte);
  std::vector<std::uint8_t>& out_;
  std::uint64_t pending_ = 0;  // the low pendingCount_ bits wait for a whole byte
  int pendingCount_ = 0;
};

}  // namespace sarn::wsq
