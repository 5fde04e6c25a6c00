#include "BitWriter.h"

namespace sarn::wsq {

void ByteSink::Word(std::uint16_t value) {
  out_.push_back(static_cast<std::uint8_t>(value >> 8));
  out_.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

void ByteSink::Long(std::uint32_t value) {
  Word(static_cast<std::uint16_t>(value >> 16));
  Word(static_cast<std::uint16_t>(value & 0xFFFF));
}

void ByteSink::Marker(std::uint8_t code) {
  out_.push_back(0xFF);
  out_.push_back(code);
}

void BitWriter::Emit(std::uint8_t byte) {
  out_.push_back(byte);
  if (byte == 0xFF) out_.push_back(0x00);
}

void BitWriter::Put(std::uint32_t bits, int count) {
  pending_ = (pending_ << count) | (bits & ((std::uint64_t{1} << count) - 1u));
  pendingCount_ += count;
  while (pendingCount_ >= 8) {
    pendingCount_ -= 8;
    Emit(static_cast<std::uint8_t>(pending_ >> pendingCount_));
  }
  pending_ &= (std::uint64_t{1} << pendingCount_) - 1u;
}

void BitWriter::PadToByte() {
  if (pendingCount_ == 0) return;
  const int fill = 8 - pendingCount_;
  Put((1u << fill) - 1u, fill);
}

}  // namespace sarn::wsq
