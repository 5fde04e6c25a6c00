// Readers and in-place editors of a serialised minutiae record. Each read is bounded by the buffer's length.
#include <cmath>
#include <cstdlib>
#include <optional>

#include "common/ByteFields.h"
#include "fmr/FmrFormat.h"

using namespace sarn::processing;

namespace {

struct HeaderField {
  int offset;
  int width;
};
constexpr HeaderField kFormatField{0, 4};
constexpr HeaderField kVersionField{4, 4};
constexpr HeaderField kLengthField{8, 4};
constexpr HeaderField kEquipmentField{12, 2};
constexpr HeaderField kWidthField{14, 2};
constexpr HeaderField kHeightField{16, 2};
constexpr HeaderField kXResolutionField{18, 2};
constexpr HeaderField kYResolutionField{20, 2};
constexpr HeaderField kViewCountField{22, 1};
constexpr HeaderField kReservedField{23, 1};
constexpr HeaderField kQualityField{kFmrFirstViewQualityOffset, 1};

bool Holds(const FMRBuffer* buffer, std::size_t end) { return fmr::BytesOf(buffer).size() >= end; }

std::optional<std::uint32_t> ReadField(const FMRBuffer* buffer, HeaderField field) {
  if (!Holds(buffer, static_cast<std::size_t>(field.offset + field.width))) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(ReadBigEndian(buffer->data + field.offset, field.width));
}

int GetField(const FMRBuffer* buffer, HeaderField field, int* out) {
  auto value = ReadField(buffer, field);
  if (!value || out == nullptr) {
    return kFmrStepFailed;
  }
  *out = static_cast<int>(*value);
  return kFmrOk;
}

int GetResolutionPpi(const FMRBuffer* buffer, HeaderField field, int* out) {
  auto value = ReadField(buffer, field);
  if (!value || out == nullptr) {
    return kFmrStepFailed;
  }
  *out = PpcmToPpi(static_cast<int>(*value));
  return kFmrOk;
}

FMRBuffer* SetBigEndian(FMRBuffer* buffer, HeaderField field, int value) {
  if (Holds(buffer, static_cast<std::size_t>(field.offset + field.width))) {
    PutBigEndian(buffer->data + field.offset, static_cast<std::uint32_t>(value), field.width);
  }
  return buffer;
}

// The four characters of `value` in memory order: lowest byte first.
FMRBuffer* SetCharacters(FMRBuffer* buffer, HeaderField field, int value) {
  if (Holds(buffer, static_cast<std::size_t>(field.offset + field.width))) {
    for (int i = 0; i < field.width; ++i) {
      buffer->data[field.offset + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
    }
  }
  return buffer;
}

template <typename Pick>
int GetViewField(const FMRBuffer* buffer, int viewIndex, int* out, Pick pick) {
  if (out == nullptr) {
    return kFmrStepFailed;
  }
  std::optional<FMRecord> parsed;
  try {
    parsed = fmr::Parse(fmr::BytesOf(buffer));
  } catch (const std::bad_alloc&) {
  }
  if (!parsed || viewIndex < 0 || static_cast<std::size_t>(viewIndex) >= parsed->views.size()) {
    *out = -1;
    return kFmrStepFailed;
  }
  *out = pick(parsed->views[static_cast<std::size_t>(viewIndex)]);
  return kFmrOk;
}

int FirstViewCount(const FMRBuffer* buffer) {
  auto count = ReadField(buffer, HeaderField{kFmrFirstViewCountOffset, 1});
  return count ? static_cast<int>(*count) : -1;
}

CXFMinutia* MinutiaAt(const FMRBuffer* buffer, int index) {
  const std::uint8_t* b = buffer->data + kFmrFirstMinutiaOffset + kFmrMinutiaBytes * index;
  return CXFMinutiaCreate(((b[0] & 0x3F) << 8) | b[1], ((b[2] & 0x3F) << 8) | b[3], b[0] >> 6, b[4], b[5]);
}

bool HoldsMinutiae(const FMRBuffer* buffer, int count) {
  return Holds(buffer, static_cast<std::size_t>(kFmrFirstMinutiaOffset + kFmrMinutiaBytes * count));
}

}  // namespace

int FMRecordGetFingerPosition(const FMRBuffer* b, int i, int* out) {
  return GetViewField(b, i, out, [](const FmrView& v) { return static_cast<int>(v.fingerPosition); });
}
int FMRecordGetViewNumber(const FMRBuffer* b, int i, int* out) {
  return GetViewField(b, i, out, [](const FmrView& v) { return v.viewAndImpression >> 4; });
}
int FMRecordGetImpressionType(const FMRBuffer* b, int i, int* out) {
  return GetViewField(b, i, out, [](const FmrView& v) { return v.viewAndImpression & 0x0F; });
}
int FMRecordGetFingerQuality(const FMRBuffer* b, int i, int* out) {
  return GetViewField(b, i, out, [](const FmrView& v) { return static_cast<int>(v.quality); });
}
int FMRecordGetMinutiaeCount(const FMRBuffer* b, int i, int* out) {
  return GetViewField(b, i, out, [](const FmrView& v) { return static_cast<int>(v.minutiae.size()); });
}

int FMRecordGetMinutia(const FMRBuffer* buffer, int index, CXFMinutia** out) {
  if (out == nullptr) {
    return kFmrNoMemory;
  }
  const int count = FirstViewCount(buffer);
  if (count < 0) {
    return kFmrStepFailed;
  }
  if (index < 0 || index >= count) {
    *out = nullptr;
    return kFmrNoMemory;
  }
  if (!HoldsMinutiae(buffer, index + 1)) {
    return kFmrStepFailed;
  }
  CXFMinutia* minutia = MinutiaAt(buffer, index);
  if (minutia == nullptr) {
    return kFmrStepFailed;
  }
  *out = minutia;
  return kFmrOk;
}

int FMRecordGetMinutiae(const FMRBuffer* buffer, CXFMinutia*** out) {
  if (out == nullptr) {
    return kFmrStepFailed;
  }
  const int count = FirstViewCount(buffer);
  if (count < 0 || !HoldsMinutiae(buffer, count)) {
    return kFmrStepFailed;
  }
  auto** minutiae = static_cast<CXFMinutia**>(std::calloc(static_cast<std::size_t>(count > 0 ? count : 1),
                                                          sizeof(CXFMinutia*)));
  for (int i = 0; minutiae != nullptr && i < count; ++i) {
    minutiae[i] = MinutiaAt(buffer, i);
    if (minutiae[i] == nullptr) {
      CXFMinutiaeFree(minutiae, i);
      minutiae = nullptr;
    }
  }
  *out = minutiae;
  return minutiae != nullptr ? kFmrOk : kFmrStepFailed;
}

int FMRecordGetFormatIdentifier(const FMRBuffer* b, int* out) { return GetField(b, kFormatField, out); }
int FMRecordGetVersion(const FMRBuffer* b, int* out) { return GetField(b, kVersionField, out); }
int FMRecordGetRecordLength(const FMRBuffer* b, int* out) { return GetField(b, kLengthField, out); }
int FMRecordGetCaptureEquipmentId(const FMRBuffer* b, int* out) { return GetField(b, kEquipmentField, out); }
int FMRecordGetImageWidth(const FMRBuffer* b, int* out) { return GetField(b, kWidthField, out); }
int FMRecordGetImageHeight(const FMRBuffer* b, int* out) { return GetField(b, kHeightField, out); }
int FMRecordGetXResolution(const FMRBuffer* b, int* out) { return GetResolutionPpi(b, kXResolutionField, out); }
int FMRecordGetYResolution(const FMRBuffer* b, int* out) { return GetResolutionPpi(b, kYResolutionField, out); }
int FMRecordGetViewCount(const FMRBuffer* b, int* out) { return GetField(b, kViewCountField, out); }
int FMRecordGetReserved(const FMRBuffer* b, int* out) { return GetField(b, kReservedField, out); }

FMRBuffer* FMRecordSetFormatIdentifier(FMRBuffer* b, int v) { return SetCharacters(b, kFormatField, v); }
FMRBuffer* FMRecordSetVersion(FMRBuffer* b, int v) { return SetCharacters(b, kVersionField, v); }
FMRBuffer* FMRecordSetCaptureEquipmentId(FMRBuffer* b, int v) { return SetBigEndian(b, kEquipmentField, v); }
FMRBuffer* FMRecordSetImageWidth(FMRBuffer* b, int v) { return SetBigEndian(b, kWidthField, v); }
FMRBuffer* FMRecordSetImageHeight(FMRBuffer* b, int v) { return SetBigEndian(b, kHeightField, v); }
FMRBuffer* FMRecordSetXResolution(FMRBuffer* b, int v) { return SetBigEndian(b, kXResolutionField, v); }
FMRBuffer* FMRecordSetYResolution(FMRBuffer* b, int v) { return SetBigEndian(b, kYResolutionField, v); }
FMRBuffer* FMRecordSetViewCount(FMRBuffer* b, int v) { return SetBigEndian(b, kViewCountField, v); }
FMRBuffer* FMRecordSetReserved(FMRBuffer* b, int v) { return SetBigEndian(b, kReservedField, v); }
FMRBuffer* FMRecordSetQuality(FMRBuffer* b, int nfiq) { return SetBigEndian(b, kQualityField, NfiqToQuality(nfiq)); }
