#include "fmr/FmrFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "common/ByteFields.h"

namespace sarn::processing {

int PpiToPpcm(int ppi) { return static_cast<int>(std::lround(static_cast<double>(ppi) / 2.54)); }
int PpcmToPpi(int ppcm) { return static_cast<int>(std::lround(static_cast<double>(ppcm) * 2.54)); }

std::uint8_t CompactAngleToByte(int angle) { return core::MinutiaAngle::FromCompactUnits(angle).IsoByte(); }

int ByteToCompactAngle(std::uint8_t angle) { return core::MinutiaAngle::FromIsoByte(angle).CompactUnits(); }

namespace fmr {
namespace {

constexpr int kTypeShift = 14;
constexpr int kCoordinateMask = 0x3FFF;
constexpr int kRidgeEnding = 1;
constexpr int kBifurcation = 2;

std::size_t ViewBytes(const FmrView& view) {
  return kFmrViewHeaderBytes + kFmrMinutiaBytes * view.minutiae.size() + kFmrExtendedLengthBytes +
         view.extendedData.size();
}

bool ParseView(BoundedReader& reader, FmrView& view) {
  view.fingerPosition = static_cast<std::uint8_t>(reader.Number(1));
  view.viewAndImpression = static_cast<std::uint8_t>(reader.Number(1));
  view.quality = static_cast<std::uint8_t>(reader.Number(1));
  const std::size_t count = reader.Number(1);
  if (!reader.Ok() || !reader.Has(count * kFmrMinutiaBytes)) {
    return false;
  }
  view.minutiae.resize(count);
  for (FmrMinutiaBytes& minutia : view.minutiae) {
    auto bytes = reader.Bytes(kFmrMinutiaBytes);
    std::memcpy(minutia.data(), bytes.data(), kFmrMinutiaBytes);
  }
  const std::size_t extended = reader.Number(kFmrExtendedLengthBytes);
  auto data = reader.Bytes(extended);
  view.extendedData.assign(data.begin(), data.end());
  return reader.Ok();
}

}  // namespace

bool IsReadableRecord(std::span<const std::uint8_t> bytes) {
  const FMRecord expected;
  BoundedReader reader(bytes);
  const auto format = reader.Bytes(4);
  const auto version = reader.Bytes(4);
  const std::size_t length = reader.Number(4);
  reader.Number(2);  // capture equipment
  const std::size_t width = reader.Number(2);
  const std::size_t height = reader.Number(2);
  const std::size_t xResolution = reader.Number(2);
  const std::size_t yResolution = reader.Number(2);
  const std::size_t views = reader.Number(1);
  reader.Number(1);  // reserved
  reader.Number(3);  // finger position, view and impression, quality
  const std::size_t minutiae = reader.Number(1);
  if (!reader.Ok() || !std::equal(format.begin(), format.end(), expected.formatIdentifier.begin()) ||
      !std::equal(version.begin(), version.end(), expected.version.begin())) {
    return false;
  }
  const std::size_t firstView = kFmrViewHeaderBytes + kFmrMinutiaBytes * minutiae + kFmrExtendedLengthBytes;
  return length >= kFmrHeaderBytes + firstView && length <= bytes.size() && views >= 1 && width > 0 &&
         height > 0 && xResolution > 0 && yResolution > 0;
}

std::uint32_t ComputedLength(const FMRecord& record) {
  std::size_t total = kFmrHeaderBytes;
  for (const FmrView& view : record.views) {
    total += ViewBytes(view);
  }
  return static_cast<std::uint32_t>(total);
}

std::vector<std::uint8_t> Serialize(const FMRecord& record) {
  std::vector<std::uint8_t> out;
  out.reserve(ComputedLength(record));
  out.insert(out.end(), record.formatIdentifier.begin(), record.formatIdentifier.end());
  out.insert(out.end(), record.version.begin(), record.version.end());
  AppendBigEndian(out, record.recordLength, 4);
  AppendBigEndian(out, record.captureEquipment, 2);
  AppendBigEndian(out, record.width, 2);
  AppendBigEndian(out, record.height, 2);
  AppendBigEndian(out, record.xResolution, 2);
  AppendBigEndian(out, record.yResolution, 2);
  out.push_back(static_cast<std::uint8_t>(record.views.size()));
  out.push_back(record.reserved);
  for (const FmrView& view : record.views) {
    out.push_back(view.fingerPosition);
    out.push_back(view.viewAndImpression);
    out.push_back(view.quality);
    out.push_back(static_cast<std::uint8_t>(view.minutiae.size()));
    for (const FmrMinutiaBytes& minutia : view.minutiae) {
      out.insert(out.end(), minutia.begin(), minutia.end());
    }
    AppendBigEndian(out, view.extendedData.size(), kFmrExtendedLengthBytes);
    out.insert(out.end(), view.extendedData.begin(), view.extendedData.end());
  }
  return out;
}

std::optional<FMRecord> Parse(std::span<const std::uint8_t> bytes) {
  BoundedReader reader(bytes);
  FMRecord record;
  auto format = reader.Bytes(4);
  auto version = reader.Bytes(4);
  if (!reader.Ok()) {
    return std::nullopt;
  }
  std::memcpy(record.formatIdentifier.data(), format.data(), 4);
  std::memcpy(record.version.data(), version.data(), 4);
  record.recordLength = static_cast<std::uint32_t>(reader.Number(4));
  record.captureEquipment = static_cast<std::uint16_t>(reader.Number(2));
  record.width = static_cast<std::uint16_t>(reader.Number(2));
  record.height = static_cast<std::uint16_t>(reader.Number(2));
  record.xResolution = static_cast<std::uint16_t>(reader.Number(2));
  record.yResolution = static_cast<std::uint16_t>(reader.Number(2));
  const std::size_t viewCount = reader.Number(1);
  record.reserved = static_cast<std::uint8_t>(reader.Number(1));
  if (!reader.Ok()) {
    return std::nullopt;
  }
  record.views.resize(viewCount);
  for (FmrView& view : record.views) {
    if (!ParseView(reader, view)) {
      return std::nullopt;
    }
  }
  return record;
}

FmrMinutiaBytes EncodeMinutia(int type, int x, int y, std::uint8_t angle, int quality) {
  const int typeBits = type == kRidgeEnding ? kRidgeEnding : kBifurcation;
  const std::uint16_t xField = static_cast<std::uint16_t>((typeBits << kTypeShift) | (x & kCoordinateMask));
  const std::uint16_t yField = static_cast<std::uint16_t>(y & kCoordinateMask);
  return {static_cast<std::uint8_t>(xField >> 8), static_cast<std::uint8_t>(xField),
          static_cast<std::uint8_t>(yField >> 8), static_cast<std::uint8_t>(yField), angle,
          static_cast<std::uint8_t>(quality)};
}

FMRecord FromMinutiae(const RecordHeader& header, std::span<const core::Minutia> minutiae) {
  FMRecord record;
  record.width = static_cast<std::uint16_t>(header.width);
  record.height = static_cast<std::uint16_t>(header.height);
  record.xResolution = static_cast<std::uint16_t>(PpiToPpcm(header.ppi));
  record.yResolution = record.xResolution;
  FmrView view;
  view.fingerPosition = static_cast<std::uint8_t>(header.fingerPosition);
  view.viewAndImpression = static_cast<std::uint8_t>(header.impressionType & 0x0F);
  for (const core::Minutia& m : minutiae) {
    view.minutiae.push_back(EncodeMinutia(core::RecordType(m.kind), m.x, m.y, m.angle.IsoByte(), m.Quality()));
  }
  record.views.push_back(std::move(view));
  record.recordLength = ComputedLength(record);
  return record;
}

FMRecord FromCompact(const CXFRecord& compact, int count, bool convertAngle) {
  std::vector<core::Minutia> minutiae;
  minutiae.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    const CXFMinutia* m = compact.minutiae[i];
    const core::MinutiaAngle angle = convertAngle ? core::MinutiaAngle::FromCompactUnits(m->angle)
                                                  : core::MinutiaAngle::FromIsoByte(static_cast<std::uint8_t>(m->angle));
    // The record writes every type but a ridge ending as a bifurcation.
    const core::MinutiaKind kind = m->type == kRidgeEnding ? core::MinutiaKind::kRidgeEnding
                                                           : core::MinutiaKind::kBifurcation;
    minutiae.push_back(core::Minutia{m->x, m->y, kind, angle, m->quality / 100.0});
  }
  FMRecord record = FromMinutiae({compact.width, compact.height, compact.xResolution, compact.fingerPosition,
                                  compact.impressionType},
                                 minutiae);
  record.yResolution = static_cast<std::uint16_t>(PpiToPpcm(compact.yResolution));
  return record;
}

FMRBuffer* MakeBuffer(std::span<const std::uint8_t> bytes) {
  auto* buffer = static_cast<FMRBuffer*>(std::malloc(sizeof(FMRBuffer)));
  if (buffer == nullptr) {
    return nullptr;
  }
  buffer->data = static_cast<std::uint8_t*>(std::malloc(bytes.empty() ? 1 : bytes.size()));
  if (buffer->data == nullptr) {
    std::free(buffer);
    return nullptr;
  }
  if (!bytes.empty()) {
    std::memcpy(buffer->data, bytes.data(), bytes.size());
  }
  buffer->length = static_cast<int>(bytes.size());
  return buffer;
}

std::span<const std::uint8_t> BytesOf(const FMRBuffer* buffer) {
  if (buffer == nullptr || buffer->data == nullptr || buffer->length <= 0) {
    return {};
  }
  return {buffer->data, static_cast<std::size_t>(buffer->length)};
}

}  // namespace fmr
}  // namespace sarn::processing
