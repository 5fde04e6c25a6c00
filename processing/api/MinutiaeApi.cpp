// Minutiae counts, reduction and templates from a caller's minutiae.
#include <vector>

#include "api/ApiSupport.h"
#include "api/Guard.h"
#include "processing/ErrorLogs.h"

using namespace sarn::processing;

namespace {

api::BufferPtr CopyRecord(const std::uint8_t* fmr, int fmrLen) {
  if (fmr == nullptr || fmrLen < 0) {
    return nullptr;
  }
  return api::BufferPtr(FMRBufferCreate(fmr, fmrLen));
}

int EndReduction(int result) {
  api::Progress("End of ReduceMinutiaeCount Process");
  return result;
}

// Deep copies of the caller's minutiae, so that the record never frees or changes the caller's array.
CXFMinutia** CopyMinutiae(CXFMinutia* const* minutiae, int count) {
  auto** copy = static_cast<CXFMinutia**>(std::calloc(static_cast<std::size_t>(count), sizeof(CXFMinutia*)));
  for (int i = 0; copy != nullptr && i < count; ++i) {
    const CXFMinutia* m = minutiae[i];
    copy[i] = m != nullptr ? CXFMinutiaCreate(m->x, m->y, m->type, m->angle, m->quality) : nullptr;
    if (copy[i] == nullptr) {
      CXFMinutiaeFree(copy, i);
      copy = nullptr;
    }
  }
  return copy;
}

int FailMinutiaeTemplate(int* fmrSize, int result) {
  api::Progress("FMR is empty");
  *fmrSize = 0;
  return result;
}

}  // namespace

int CXGetMinutiaeCount(const std::uint8_t fmr[], int fmrLen, int* count) {
  if (count == nullptr) {
    return kCxEmptyArgument;
  }
  api::BufferPtr copy = CopyRecord(fmr, fmrLen);
  if (!copy) {
    *count = 0;
    return kCxEmptyArgument;
  }
  api::Progress("Start of MinutiaeCount Process");
  int value = 0;
  const int result = FMRecordGetMinutiaeCount(copy.get(), 0, &value);
  if (result == kFmrOk) {
    *count = value;
  } else {
    *count = 0;
    api::Progress("Problem in MinutiaeCount Process");
  }
  api::Progress("End of MinutiaeCount Process");
  return result;
}

static int ReduceMinutiaeCountBody(Output fmrOut, int* fmrSize, const std::uint8_t* fmr, int fmrLen, int maxCount) {
  if (fmrSize == nullptr) {
    return kCxEmptyArgument;
  }
  api::BufferPtr copy = CopyRecord(fmr, fmrLen);
  if (!copy) {
    *fmrSize = 0;
    return kCxEmptyArgument;
  }
  api::Progress("Start of ReduceMinutiaeCount Process");
  CXFRecord* read = nullptr;
  if (FMRecordReadForReduction(copy.get(), &read) != kFmrOk) {
    api::Progress("Problem in creating CXFRecord Process");
    *fmrSize = 0;
    return EndReduction(kCxFailed);
  }
  api::CompactPtr compact(read);
  FMRBuffer* written = nullptr;
  if (maxCount < 0 || FMRecordWriteReduced(compact.get(), maxCount, &written) != kFmrOk) {
    api::Progress("newFMR is empty");
    *fmrSize = 0;
    return EndReduction(kCxProcessingError);
  }
  api::BufferPtr reduced(written);
  reduced->data[kFmrFirstViewQualityOffset] = copy->data[kFmrFirstViewQualityOffset];
  if (!api::CopyOut(fmrOut, api::BytesOf(reduced.get()))) {
    *fmrSize = 0;
    return EndReduction(kCxOutputCapacityTooSmall);
  }
  *fmrSize = reduced->length;
  return EndReduction(kCxOk);
}

int sarn::processing::ReduceMinutiaeCount(Output fmrOut, int* fmrSize, const std::uint8_t* fmr, int fmrLen,
                                          int maxCount) {
  return api::Guarded("CXReduceMinutiaeCount",
                      [&] { return ReduceMinutiaeCountBody(fmrOut, fmrSize, fmr, fmrLen, maxCount); });
}

static int GetTemplateFromMinutiaeBody(Output fmrOut, int* fmrSize, int width, int height, int resolutionDpi,
                                       CXFMinutia* const* minutiae, int count) {
  if (fmrSize == nullptr) {
    return kCxEmptyArgument;
  }
  CXFRecord* created = nullptr;
  if (CXFRecordCreate(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height),
                      static_cast<std::uint16_t>(resolutionDpi), static_cast<std::uint16_t>(resolutionDpi), 0,
                      &created) != kCxfOk) {
    WriteCxfLog("Cannot Create Memory for HCXFRecord");
    *fmrSize = 0;
    return kCxNoMemory;
  }
  api::CompactPtr compact(created);
  if (count <= 0) {
    *fmrSize = 0;
    return kCxNoMinutiae;
  }
  if (minutiae == nullptr) {
    *fmrSize = 0;
    return kCxEmptyArgument;
  }
  CXFRecordSetFingerPosition(compact.get(), 0);
  CXFRecordSetImpressionType(compact.get(), 0);
  CXFMinutia** copy = CopyMinutiae(minutiae, count);
  if (copy == nullptr || CXFRecordSetMinutiae(compact.get(), count, copy) != kCxfOk) {
    CXFMinutiaeFree(copy, copy != nullptr ? count : 0);
    WriteCxfLog("Error in handling CXFRecord Creation");
    *fmrSize = 0;
    return kCxProcessingError;
  }
  FMRBuffer* built = nullptr;
  if (FMRecordCreateFromCXFRecord(compact.get(), &built) != kFmrOk) {
    return FailMinutiaeTemplate(fmrSize, kCxProcessingError);
  }
  api::BufferPtr record(built);
  compact.reset();
  api::Progress("FMRecordCreateFromCXFRecord return Success");
  api::Progress("CXGetNFIQValue return Success");
  if (fmrOut.data() == nullptr) {
    return FailMinutiaeTemplate(fmrSize, kCxProcessingError);
  }
  if (!api::CopyOut(fmrOut, api::BytesOf(record.get()))) {
    *fmrSize = 0;
    return kCxOutputCapacityTooSmall;
  }
  *fmrSize = record->length;
  return kCxOk;
}

int sarn::processing::GetTemplateFromMinutiae(Output fmrOut, int* fmrSize, int width, int height, int resolutionDpi,
                                              CXFMinutia* const* minutiae, int count) {
  return api::Guarded("CXGetTemplateFromMinutiae", [&] {
    return GetTemplateFromMinutiaeBody(fmrOut, fmrSize, width, height, resolutionDpi, minutiae, count);
  });
}
