// Life cycle and accessors of the compact minutiae record and of the image descriptor.
#include <cstdlib>
#include <cstring>

#include "processing/CompactRecord.h"

namespace {

constexpr char kCxfMagic[4] = {'C', 'X', 'F', '\0'};

template <typename Out, typename Field>
int GetNonZero(const CXFRecord* record, Field field, Out* out) {
  if (record == nullptr || out == nullptr || field == 0) {
    return kCxfEmpty;
  }
  *out = static_cast<Out>(field);
  return kCxfOk;
}

}  // namespace

CXImage* CXImageCreateCopy(const std::uint8_t* pixels, int width, int height, int depth, int resolution, int kind) {
  if (pixels == nullptr || width <= 0 || height <= 0) {
    return nullptr;
  }
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  auto* image = static_cast<CXImage*>(std::calloc(1, sizeof(CXImage)));
  if (image == nullptr) {
    return nullptr;
  }
  image->pixels = static_cast<std::uint8_t*>(std::malloc(count));
  if (image->pixels == nullptr) {
    std::free(image);
    return nullptr;
  }
  std::memcpy(image->pixels, pixels, count);
  *image = CXImage{image->pixels, width, height, depth, resolution, kind};
  return image;
}

void CXImageDestroy(CXImage* image) {
  if (image != nullptr) {
    std::free(image->pixels);
    std::free(image);
  }
}

CXFMinutia* CXFMinutiaCreate(int x, int y, int type, int angle, int quality) {
  auto* minutia = static_cast<CXFMinutia*>(std::malloc(sizeof(CXFMinutia)));
  if (minutia != nullptr) {
    *minutia = CXFMinutia{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), type, angle, quality};
  }
  return minutia;
}

void CXFMinutiaeFree(CXFMinutia** minutiae, int count) {
  if (minutiae == nullptr) {
    return;
  }
  for (int i = 0; i < count; ++i) {
    std::free(minutiae[i]);
  }
  std::free(minutiae);
}

int CXFRecordCreate(std::uint16_t width, std::uint16_t height, std::uint16_t xResolution, std::uint16_t yResolution,
                    int, CXFRecord** record) {
  if (record == nullptr) {
    return kCxfEmpty;
  }
  auto* created = static_cast<CXFRecord*>(std::calloc(1, sizeof(CXFRecord)));
  if (created == nullptr) {
    return kCxfNoMemory;
  }
  std::memcpy(created->magic, kCxfMagic, sizeof kCxfMagic);
  created->width = width;
  created->height = height;
  created->xResolution = xResolution;
  created->yResolution = yResolution;
  *record = created;
  return kCxfOk;
}

int CXFRecordFreeMinutiae(CXFRecord* record) {
  if (record == nullptr) {
    return kCxfEmpty;
  }
  CXFMinutiaeFree(record->minutiae, record->minutiae != nullptr ? record->minutiaeCount : 0);
  record->minutiae = nullptr;
  return kCxfOk;
}

int CXFRecordDestroy(CXFRecord* record) {
  if (record == nullptr) {
    return kCxfEmpty;
  }
  for (int i = 0; record->minutiae != nullptr && i < record->minutiaeCount; ++i) {
    if (record->minutiae[i] != nullptr) {
      std::memset(record->minutiae[i], 0, sizeof(CXFMinutia));
    }
  }
  CXFRecordFreeMinutiae(record);
  std::memset(record, 0, sizeof *record);
  std::free(record);
  return kCxfOk;
}

int CXFRecordCopy(const CXFRecord* record, CXFRecord** copy) {
  if (record == nullptr || copy == nullptr) {
    return kCxfEmpty;
  }
  auto* made = static_cast<CXFRecord*>(std::malloc(sizeof(CXFRecord)));
  if (made == nullptr) {
    return kCxfNoMemory;
  }
  *made = *record;
  made->minutiae = nullptr;
  const int count = record->minutiae != nullptr && record->minutiaeCount > 0 ? record->minutiaeCount : 0;
  if (count > 0) {
    made->minutiae = static_cast<CXFMinutia**>(std::calloc(static_cast<std::size_t>(count), sizeof(CXFMinutia*)));
    for (int i = 0; made->minutiae != nullptr && i < count; ++i) {
      const CXFMinutia* m = record->minutiae[i];
      made->minutiae[i] = m != nullptr ? CXFMinutiaCreate(m->x, m->y, m->type, m->angle, m->quality)
                                       : CXFMinutiaCreate(0, 0, 0, 0, 0);
      if (made->minutiae[i] == nullptr) {
        CXFMinutiaeFree(made->minutiae, i);
        made->minutiae = nullptr;
      }
    }
    if (made->minutiae == nullptr) {
      std::free(made);
      return kCxfNoMemory;
    }
  }
  *copy = made;
  return kCxfOk;
}

int CXFRecordSetFingerPosition(CXFRecord* record, int fingerPosition) {
  if (record != nullptr) {
    record->fingerPosition = fingerPosition;
  }
  return kCxfOk;
}

int CXFRecordSetImpressionType(CXFRecord* record, int impressionType) {
  if (record != nullptr) {
    record->impressionType = impressionType;
  }
  return kCxfOk;
}

int CXFRecordSetMinutiae(CXFRecord* record, int count, CXFMinutia** minutiae) {
  if (record == nullptr || count < 0 || (minutiae == nullptr && count != 0)) {
    return kCxfEmpty;
  }
  if (count == 0 && minutiae == nullptr) {
    return kCxfEmpty;
  }
  CXFRecordFreeMinutiae(record);
  record->minutiae = minutiae;
  record->minutiaeCount = count;
  return kCxfOk;
}

int CXFRecordGetMinutia(const CXFRecord* record, int index, CXFMinutia** minutia) {
  if (record == nullptr || minutia == nullptr || record->minutiae == nullptr || index < 0 ||
      index >= record->minutiaeCount) {
    return kCxfNoMemory;
  }
  *minutia = record->minutiae[index];
  return kCxfOk;
}

int CXFRecordGetMinutiae(const CXFRecord* record, CXFMinutia*** minutiae) {
  if (record == nullptr || minutiae == nullptr || record->minutiaeCount == 0) {
    return kCxfEmpty;
  }
  if (record->minutiae == nullptr) {
    *minutiae = nullptr;
    return kCxfEmpty;
  }
  *minutiae = record->minutiae;
  return kCxfOk;
}

int CXFRecordGetDataLength(const CXFRecord* record, int, int* length) {
  if (record == nullptr || length == nullptr || record->minutiaeCount <= 0) {
    return kCxfEmpty;
  }
  *length = kCxfHeaderLength + kCxfMinutiaTextLength * record->minutiaeCount;
  return kCxfOk;
}

int CXFRecordGetFingerPosition(const CXFRecord* r, std::int32_t* out) {
  return r ? GetNonZero(r, r->fingerPosition, out) : kCxfEmpty;
}
int CXFRecordGetImpressionType(const CXFRecord* r, std::int32_t* out) {
  return r ? GetNonZero(r, r->impressionType, out) : kCxfEmpty;
}
int CXFRecordGetWidth(const CXFRecord* r, std::int16_t* out) { return r ? GetNonZero(r, r->width, out) : kCxfEmpty; }
int CXFRecordGetHeight(const CXFRecord* r, std::int16_t* out) {
  return r ? GetNonZero(r, r->height, out) : kCxfEmpty;
}
int CXFRecordGetXResolution(const CXFRecord* r, std::int16_t* out) {
  return r ? GetNonZero(r, r->xResolution, out) : kCxfEmpty;
}
int CXFRecordGetYResolution(const CXFRecord* r, std::int16_t* out) {
  return r ? GetNonZero(r, r->yResolution, out) : kCxfEmpty;
}
int CXFRecordGetMinutiaeCount(const CXFRecord* r, std::int32_t* out) {
  return r ? GetNonZero(r, r->minutiaeCount, out) : kCxfEmpty;
}
