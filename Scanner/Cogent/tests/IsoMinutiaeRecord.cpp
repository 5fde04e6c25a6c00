#include "IsoMinutiaeRecord.h"

namespace sarn::csd200 {
namespace {

constexpr std::uint16_t kCoordinateLimit = 1u << 14;
constexpr std::size_t kMaxMinutiaeInView = 255;

class BigEndianWriter {
 public:
  explicit BigEndianWriter(std::span<std::uint8_t> out) : out_(out) {}
  void U8(std::uint8_t value) { out_[at_++] = value; }
  void U16(std::uint16_t value) {
    U8(static_cast<std::uint8_t>(value >> 8));
    U8(static_cast<std::uint8_t>(value));
  }
  void U32(std::uint32_t value) {
    U16(static_cast<std::uint16_t>(value >> 16));
    U16(static_cast<std::uint16_t>(value));
  }
  void Bytes(const char* text, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) U8(static_cast<std::uint8_t>(text[i]));
  }
  std::size_t written() const { return at_; }

 private:
  std::span<std::uint8_t> out_;
  std::size_t at_ = 0;
};

bool InRange(const IsoFingerView& view) {
  if (view.minutiae.size() > kMaxMinutiaeInView || view.impressionType > 15) return false;
  for (const auto& minutia : view.minutiae) {
    if (minutia.x >= kCoordinateLimit || minutia.y >= kCoordinateLimit || minutia.quality > 100) return false;
  }
  return true;
}

}  // namespace

std::size_t IsoRecordBytes(std::size_t minutiae) {
  return kIsoHeaderBytes + kIsoViewHeaderBytes + kIsoMinutiaBytes * minutiae + kIsoExtendedLengthBytes;
}

std::optional<std::size_t> WriteIsoRecord(const IsoFingerView& view, std::span<std::uint8_t> out) {
  const std::size_t total = IsoRecordBytes(view.minutiae.size());
  if (!InRange(view) || total > out.size()) return std::nullopt;
  BigEndianWriter writer(out);
  writer.Bytes("FMR\0", 4);
  writer.Bytes(" 20\0", 4);
  writer.U32(static_cast<std::uint32_t>(total));
  writer.U16(0);  // capture equipment: no certification, unknown device type
  writer.U16(view.imageWidth);
  writer.U16(view.imageHeight);
  writer.U16(view.resolutionPixelsPerCm);
  writer.U16(view.resolutionPixelsPerCm);
  writer.U8(1);  // one finger view
  writer.U8(0);  // reserved
  writer.U8(view.fingerPosition);
  writer.U8(view.impressionType);  // view number 0 in the high four bits
  writer.U8(view.fingerQuality);
  writer.U8(static_cast<std::uint8_t>(view.minutiae.size()));
  for (const auto& minutia : view.minutiae) {
    writer.U16(static_cast<std::uint16_t>((static_cast<unsigned>(minutia.kind) << 14) | minutia.x));
    writer.U16(minutia.y);
    writer.U8(minutia.angle);
    writer.U8(minutia.quality);
  }
  writer.U16(0);  // no extended data
  return writer.written();
}

}  // namespace sarn::csd200
