// The compact record's text form: a 20-character header and five bytes a minutia.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "processing/CompactRecord.h"

namespace {

constexpr int kVersionMajor = 1;
constexpr int kVersionMinor = 0;

struct TextField {
  int offset;
  int length;
};
constexpr TextField kFingerField{5, 2};
constexpr TextField kImpressionField{7, 1};
constexpr TextField kWidthField{8, 3};
constexpr TextField kHeightField{11, 3};
constexpr TextField kXResolutionField{14, 3};
constexpr TextField kYResolutionField{17, 3};

int ReadField(const std::uint8_t* bytes, TextField field) {
  char text[8] = {};
  std::memcpy(text, bytes + field.offset, static_cast<std::size_t>(field.length));
  return std::atoi(text);
}

bool InRange(int value, int high) { return value >= 0 && value <= high; }

bool HeaderFieldsFit(const CXFRecord& r) {
  return InRange(r.fingerPosition, 99) && InRange(r.impressionType, 9) && InRange(r.width, 999) &&
         InRange(r.height, 999) && InRange(r.xResolution, 999) && InRange(r.yResolution, 999);
}

bool IsShortText(const std::uint8_t* bytes, int length) { return bytes == nullptr || length < kCxfHeaderLength; }

template <typename Out>
int GetTextField(const std::uint8_t* bytes, int length, TextField field, Out* out, bool zeroIsEmpty) {
  if (IsShortText(bytes, length) || out == nullptr) {
    return kCxfEmpty;
  }
  const int value = ReadField(bytes, field);
  if (value == 0 && zeroIsEmpty) {
    return kCxfEmpty;
  }
  *out = static_cast<Out>(value);
  return kCxfOk;
}

}  // namespace

int CXFVersion(std::int32_t** versionPair) {
  if (versionPair == nullptr) {
    return kCxfEmpty;
  }
  auto* pair = static_cast<std::int32_t*>(std::malloc(2 * sizeof(std::int32_t)));
  if (pair == nullptr) {
    return kCxfNoMemory;
  }
  pair[0] = kVersionMajor;
  pair[1] = kVersionMinor;
  *versionPair = pair;
  return kCxfOk;
}

int FormatCXFHeader(const CXFRecord* record, const std::int32_t* versionPair, char** header) {
  if (record == nullptr || versionPair == nullptr || header == nullptr) {
    return kCxfEmpty;
  }
  char text[96];
  std::snprintf(text, sizeof text, "CXF%d%d%02d%d%03d%03d%03d%03d", versionPair[0], versionPair[1],
                record->fingerPosition, record->impressionType, record->width, record->height,
                record->xResolution, record->yResolution);
  *header = static_cast<char*>(std::malloc(std::strlen(text) + 1));
  if (*header == nullptr) {
    return kCxfNoMemory;
  }
  std::memcpy(*header, text, std::strlen(text) + 1);
  return kCxfOk;
}

int SerializeCXFRecord(const CXFRecord* record, int, std::uint8_t** bytes, int* length) {
  if (record == nullptr || bytes == nullptr || length == nullptr) {
    return kCxfEmpty;
  }
  *bytes = nullptr;
  *length = 0;
  std::int32_t* version = nullptr;
  if (CXFVersion(&version) != kCxfOk) {
    return kCxfNoMemory;
  }
  char* header = nullptr;
  const int formatted = FormatCXFHeader(record, version, &header);
  std::free(version);
  if (formatted != kCxfOk) {
    return formatted;
  }
  const bool valid = std::strlen(header) == kCxfHeaderLength && HeaderFieldsFit(*record);
  const int count = record->minutiae != nullptr && record->minutiaeCount > 0 ? record->minutiaeCount : 0;
  if (!valid) {
    std::free(header);
    return kCxfEmpty;
  }
  const std::size_t total = kCxfHeaderLength + static_cast<std::size_t>(kCxfMinutiaTextLength) * count;
  auto* out = static_cast<std::uint8_t*>(std::calloc(total, 1));
  if (out == nullptr) {
    std::free(header);
    return kCxfNoMemory;
  }
  std::memcpy(out, header, kCxfHeaderLength);
  std::free(header);
  for (int i = 0; i < count; ++i) {
    const CXFMinutia* m = record->minutiae[i];
    std::uint8_t* at = out + kCxfHeaderLength + kCxfMinutiaTextLength * i;
    if (m != nullptr) {
      at[0] = static_cast<std::uint8_t>(m->x);
      at[1] = static_cast<std::uint8_t>(m->y);
      at[2] = static_cast<std::uint8_t>(m->type);
      at[3] = static_cast<std::uint8_t>(m->angle);
      at[4] = static_cast<std::uint8_t>(m->quality);
    }
  }
  *bytes = out;
  *length = static_cast<int>(total);
  return kCxfOk;
}

int ParseCXFRecord(const std::uint8_t* bytes, int length, int, char** header, CXFRecord** record) {
  if (record == nullptr) {
    return kCxfEmpty;
  }
  if (IsShortText(bytes, length)) {
    return kCxfStepFailed;
  }
  CXFRecord* parsed = nullptr;
  if (CXFRecordCreate(0, 0, 0, 0, 0, &parsed) != kCxfOk) {
    return kCxfNoMemory;
  }
  std::memcpy(parsed->magic, bytes, 3);
  parsed->magic[3] = '\0';
  parsed->fingerPosition = ReadField(bytes, kFingerField);
  parsed->impressionType = ReadField(bytes, kImpressionField);
  parsed->width = ReadField(bytes, kWidthField);
  parsed->height = ReadField(bytes, kHeightField);
  parsed->xResolution = ReadField(bytes, kXResolutionField);
  parsed->yResolution = ReadField(bytes, kYResolutionField);
  const int count = (length - kCxfHeaderLength) / kCxfMinutiaTextLength;
  if (count > 0) {
    auto** minutiae = static_cast<CXFMinutia**>(std::calloc(static_cast<std::size_t>(count), sizeof(CXFMinutia*)));
    for (int i = 0; minutiae != nullptr && i < count; ++i) {
      const std::uint8_t* at = bytes + kCxfHeaderLength + kCxfMinutiaTextLength * i;
      minutiae[i] = CXFMinutiaCreate(at[0], at[1], at[2], at[3], at[4]);
      if (minutiae[i] == nullptr) {
        CXFMinutiaeFree(minutiae, i);
        minutiae = nullptr;
      }
    }
    if (minutiae == nullptr) {
      CXFRecordDestroy(parsed);
      return kCxfNoMemory;
    }
    parsed->minutiae = minutiae;
    parsed->minutiaeCount = count;
  }
  if (header != nullptr) {
    *header = static_cast<char*>(std::calloc(kCxfHeaderLength + 1, 1));
    if (*header == nullptr) {
      CXFRecordDestroy(parsed);
      return kCxfNoMemory;
    }
    std::memcpy(*header, bytes, kCxfHeaderLength);
  }
  *record = parsed;
  return kCxfOk;
}

int CXFDataCheck(const std::uint8_t* bytes, int length) {
  if (bytes == nullptr || length == 0) {
    return kCxfEmpty;
  }
  CXFRecord* record = nullptr;
  if (ParseCXFRecord(bytes, length, 0, nullptr, &record) != kCxfOk) {
    return kCxfStepFailed;
  }
  const bool magicOk = std::memcmp(record->magic, "CXF", 3) == 0;
  CXFRecordDestroy(record);
  return magicOk ? kCxfOk : kCxfBadMagic;
}

int CXFDataGetFingerPosition(const std::uint8_t* b, int n, std::int32_t* out) {
  return GetTextField(b, n, kFingerField, out, false);
}
int CXFDataGetImpressionType(const std::uint8_t* b, int n, std::int32_t* out) {
  return GetTextField(b, n, kImpressionField, out, true);
}
int CXFDataGetWidth(const std::uint8_t* b, int n, std::int16_t* out) {
  return GetTextField(b, n, kWidthField, out, false);
}
int CXFDataGetHeight(const std::uint8_t* b, int n, std::int16_t* out) {
  return GetTextField(b, n, kHeightField, out, false);
}
int CXFDataGetXResolution(const std::uint8_t* b, int n, std::int16_t* out) {
  return GetTextField(b, n, kXResolutionField, out, true);
}
int CXFDataGetYResolution(const std::uint8_t* b, int n, std::int16_t* out) {
  return GetTextField(b, n, kYResolutionField, out, true);
}
