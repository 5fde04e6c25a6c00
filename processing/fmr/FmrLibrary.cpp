// Building, serialising, parsing and appending minutiae records.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "common/CallerFiles.h"
#include "fmr/FmrFormat.h"
#include "logging/Logger.h"
#include "processing/ErrorLogs.h"

using namespace sarn::processing;

namespace {

constexpr const char* kFormingRecordText = "ERROR: in forming FMR";
constexpr const char* kFormingRecordFromTextText = " ERROR: In forming Finger Minutiae Record";

bool MinutiaeUsable(const CXFRecord& record) {
  if (record.minutiaeCount <= 0) {
    return true;
  }
  if (record.minutiae == nullptr) {
    return false;
  }
  return std::all_of(record.minutiae, record.minutiae + record.minutiaeCount,
                     [](const CXFMinutia* m) { return m != nullptr; });
}

int KeptCount(const CXFRecord& record, int maxCount) {
  const int count = std::max(0, record.minutiaeCount);
  return std::min({count, maxCount, kFmrMaxMinutiaePerView});
}

// Builds a one-view record of at most `maxCount` minutiae into a new buffer.
int BuildFromCompact(const CXFRecord* compact, int maxCount, bool convertAngle, const char* failureText,
                     FMRBuffer** out) {
  if (compact == nullptr || out == nullptr || maxCount < 0 || !MinutiaeUsable(*compact)) {
    return kFmrStepFailed;
  }
  try {
    const FMRecord record = fmr::FromCompact(*compact, KeptCount(*compact, maxCount), convertAngle);
    FMRBuffer* buffer = fmr::MakeBuffer(fmr::Serialize(record));
    if (buffer == nullptr) {
      throw std::bad_alloc();
    }
    *out = buffer;
    return kFmrOk;
  } catch (const std::bad_alloc&) {
    sarn::logging::Logger::Debug("Failed allocating memory for FMR");
    WriteFmrLog(failureText);
    return kFmrStepFailed;
  }
}

// The first view of the record as a compact record; `convertAngle` false keeps the angle bytes.
int ReadFirstView(const FMRBuffer* buffer, bool convertAngle, CXFRecord** out) {
  if (out == nullptr) {
    return kFmrFailed;
  }
  auto parsed = fmr::Parse(fmr::BytesOf(buffer));
  if (!parsed || parsed->views.empty()) {
    return kFmrFailed;
  }
  const FmrView& view = parsed->views.front();
  CXFRecord* record = nullptr;
  if (CXFRecordCreate(parsed->width, parsed->height, static_cast<std::uint16_t>(PpcmToPpi(parsed->xResolution)),
                      static_cast<std::uint16_t>(PpcmToPpi(parsed->yResolution)), 0, &record) != kCxfOk) {
    return kFmrFailed;
  }
  record->fingerPosition = view.fingerPosition;
  record->impressionType = view.viewAndImpression & 0x0F;
  const int count = static_cast<int>(view.minutiae.size());
  auto** minutiae = static_cast<CXFMinutia**>(std::calloc(static_cast<std::size_t>(std::max(count, 1)),
                                                          sizeof(CXFMinutia*)));
  for (int i = 0; minutiae != nullptr && i < count; ++i) {
    const FmrMinutiaBytes& b = view.minutiae[static_cast<std::size_t>(i)];
    const int angle = convertAngle ? ByteToCompactAngle(b[4]) : b[4];
    minutiae[i] = CXFMinutiaCreate(((b[0] & 0x3F) << 8) | b[1], ((b[2] & 0x3F) << 8) | b[3], b[0] >> 6, angle, b[5]);
    if (minutiae[i] == nullptr) {
      CXFMinutiaeFree(minutiae, i);
      minutiae = nullptr;
    }
  }
  if (minutiae == nullptr) {
    CXFRecordDestroy(record);
    return kFmrFailed;
  }
  record->minutiae = minutiae;
  record->minutiaeCount = count;
  *out = record;
  return kFmrOk;
}

}  // namespace

FMRBuffer* FMRBufferCreate(const std::uint8_t* bytes, int length) {
  if (length < 0 || (bytes == nullptr && length > 0)) {
    return nullptr;
  }
  return fmr::MakeBuffer({bytes, static_cast<std::size_t>(length)});
}

void FMRBufferFree(FMRBuffer* buffer) {
  if (buffer != nullptr) {
    std::free(buffer->data);
    std::free(buffer);
  }
}

int FMRBufferClear(FMRBuffer* buffer) {
  if (buffer != nullptr && buffer->data != nullptr) {
    std::memset(buffer->data, 0, static_cast<std::size_t>(std::max(buffer->length, 0)));
    std::free(buffer->data);
    buffer->data = nullptr;
  }
  return kFmrOk;
}

int FMRecordCreateFromCXFRecord(const CXFRecord* record, FMRBuffer** out) {
  return BuildFromCompact(record, kFmrMaxMinutiaePerView, true, kFormingRecordText, out);
}

int FMRecordCreateFromCXFData(const std::uint8_t* text, int length, FMRBuffer** out) {
  CXFRecord* record = nullptr;
  if (ParseCXFRecord(text, length, 0, nullptr, &record) != kCxfOk) {
    return kFmrStepFailed;
  }
  const int result = BuildFromCompact(record, kFmrMaxMinutiaePerView, true, kFormingRecordFromTextText, out);
  CXFRecordDestroy(record);
  return result;
}

int FMRecordReadForReduction(const FMRBuffer* buffer, CXFRecord** record) {
  return ReadFirstView(buffer, false, record);
}

int FMRecordWriteReduced(const CXFRecord* record, int maxCount, FMRBuffer** out) {
  return BuildFromCompact(record, maxCount, false, kFormingRecordText, out);
}

int CXFRecordCreateFromFMRecord(const FMRBuffer* buffer, CXFRecord** record) {
  return ReadFirstView(buffer, true, record);
}

int FMRSaveToMemory(const FMRecord* record, FMRBuffer** out) {
  if (record == nullptr || out == nullptr) {
    return kFmrFailed;
  }
  try {
    FMRBuffer* buffer = fmr::MakeBuffer(fmr::Serialize(*record));
    if (buffer == nullptr) {
      return kFmrFailed;
    }
    *out = buffer;
    return kFmrOk;
  } catch (const std::bad_alloc&) {
    return kFmrFailed;
  }
}

int FMRCreateFromMemory(const FMRBuffer* buffer, FMRecord** record) {
  if (record == nullptr) {
    return kFmrFailed;
  }
  try {
    auto parsed = fmr::Parse(fmr::BytesOf(buffer));
    if (!parsed) {
      return kFmrFailed;
    }
    *record = new FMRecord(std::move(*parsed));
    return kFmrOk;
  } catch (const std::bad_alloc&) {
    return kFmrFailed;
  }
}

int FMRecordFree(FMRecord* record) {
  delete record;
  return kFmrOk;
}

int FMRecordAppendView(const FMRBuffer* first, const FMRBuffer* second, FMRBuffer** out) {
  if (out == nullptr) {
    return kFmrFailed;
  }
  try {
    auto a = fmr::Parse(fmr::BytesOf(first));
    auto b = fmr::Parse(fmr::BytesOf(second));
    if (!a || !b || b->views.empty() || a->views.size() >= 255) {
      return kFmrFailed;
    }
    FmrView added = b->views.front();
    const auto viewNumber = static_cast<std::uint8_t>(a->views.size() & 0x0F);
    added.viewAndImpression = static_cast<std::uint8_t>((viewNumber << 4) | (added.viewAndImpression & 0x0F));
    a->recordLength += static_cast<std::uint32_t>(kFmrViewHeaderBytes + kFmrExtendedLengthBytes +
                                                  kFmrMinutiaBytes * added.minutiae.size() +
                                                  added.extendedData.size());
    a->views.push_back(std::move(added));
    return FMRSaveToMemory(&*a, out);
  } catch (const std::bad_alloc&) {
    return kFmrFailed;
  }
}

int FMRSaveToFile(const char* path, const FMRBuffer* buffer) {
  if (buffer == nullptr || !WriteCallerFile(path, fmr::BytesOf(buffer))) {
    sarn::logging::Logger::Debug("Error");
    return kFmrFailed;
  }
  return kFmrOk;
}
