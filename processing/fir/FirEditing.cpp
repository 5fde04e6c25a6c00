// Lookups, field setters and removal of fingers and views in an image record.
#include <cstdlib>
#include <cstring>

#include "fir/FirRules.h"
#include "processing/ErrorLogs.h"
#include "processing/ImageRecord.h"

using namespace sarn::processing;

namespace {

int Refuse(const char* text, int code) {
  WriteFirLog(text);
  return code;
}

// The texts and code of a finger index check.
struct IndexTexts {
  const char* aboveCount;
  const char* zero;
  int code;
};

int CheckFingerIndex(const FIRecord& record, long long index, const IndexTexts& texts) {
  if (index > record.fingerCount) {
    return Refuse(texts.aboveCount, texts.code);
  }
  if (index <= 0) {
    return Refuse(texts.zero, texts.code);
  }
  return kFirOk;
}

// The first record of finger `index` (from 1): the index-th record whose view number is 1.
FIRFinger* FindFinger(const FIRecord& record, long long index, FIRFinger** before) {
  long long counter = 0;
  FIRFinger* previous = nullptr;
  for (FIRFinger* f = record.first; f != nullptr; previous = f, f = f->next) {
    if (f->viewNumber == 1 && ++counter == index) {
      if (before != nullptr) {
        *before = previous;
      }
      return f;
    }
  }
  return nullptr;
}

// The record of the finger whose view number is `viewNumber`, walking from the finger's first record.
FIRFinger* FindView(FIRFinger* finger, unsigned viewNumber) {
  for (FIRFinger* f = finger; f != nullptr; f = f->next) {
    if (f->viewNumber == viewNumber) {
      return f;
    }
  }
  return nullptr;
}

int CheckViewNumber(const FIRFinger& finger, unsigned viewNumber, const IndexTexts& texts) {
  if (viewNumber > finger.viewCount) {
    return Refuse(texts.aboveCount, texts.code);
  }
  if (viewNumber == 0) {
    return Refuse(texts.zero, texts.code);
  }
  return kFirOk;
}

int CheckQuality(int quality, int code) {
  if (quality > fir::kMaxQuality) {
    WriteFirLog("Cannot Processed: Image Quality value exit max value \n");
    return Refuse("Check Header file\n", code);
  }
  if (quality < 0) {
    WriteFirLog("Cannot Processed: Image Quality value less than min value \n");
    return Refuse("Check Header file\n", code);
  }
  return kFirOk;
}

int CheckImpressionType(unsigned impressionType) {
  if (!fir::IsImpressionType(impressionType)) {
    return Refuse("Cannot Processed: Wrong value to the Image Impression Type \n", kFirBadValue);
  }
  return kFirOk;
}

// Checks the finger index, then the new value, then sets it on the finger's first record.
template <typename CheckValue, typename Set>
int EditFinger(FIRecord* record, long long fingerIndex, const IndexTexts& texts, CheckValue checkValue, Set set) {
  if (record == nullptr) {
    return kFirNull;
  }
  int checked = CheckFingerIndex(*record, fingerIndex, texts);
  if (checked == kFirOk) {
    checked = checkValue();
  }
  if (checked != kFirOk) {
    return checked;
  }
  FIRFinger* found = FindFinger(*record, fingerIndex, nullptr);
  if (found == nullptr) {
    return kFirFailed;
  }
  set(*found);
  return kFirOk;
}

// Checks the view number, then the new value, then sets it on the matching view record.
template <typename CheckValue, typename Set>
int EditView(FIRFinger* finger, unsigned viewNumber, const IndexTexts& texts, CheckValue checkValue, Set set) {
  if (finger == nullptr) {
    return kFirNull;
  }
  int checked = CheckViewNumber(*finger, viewNumber, texts);
  if (checked == kFirOk) {
    checked = checkValue();
  }
  if (checked != kFirOk) {
    return checked;
  }
  FIRFinger* view = FindView(finger, viewNumber);
  if (view == nullptr) {
    return kFirFailed;
  }
  set(*view);
  return kFirOk;
}

void Unlink(FIRecord& record, FIRFinger* before, FIRFinger* after) {
  if (before == nullptr) {
    record.first = after;
  } else {
    before->next = after;
  }
}

constexpr IndexTexts kRemoveFingerTexts{"Cannot Processed: No finger present at the specified location\n",
                                        "Cannot Processed: Finger index cannot take zero\n", kFirMismatch};

int RemoveWholeFinger(FIRecord& record, FIRFinger* before, FIRFinger* finger) {
  const int views = finger->viewCount;
  std::uint64_t removed = 0;
  FIRFinger* walk = finger;
  for (int i = 0; i < views && walk != nullptr; ++i) {
    FIRFinger* next = walk->next;
    removed += walk->length;
    delete walk;
    walk = next;
  }
  Unlink(record, before, walk);
  record.recordLength = record.recordLength > removed ? record.recordLength - removed : 0;
  record.fingerCount = static_cast<std::uint8_t>(record.fingerCount - 1);
  return kFirOk;
}

// Finds finger `index` for the removal functions, with their texts.
int FindForRemoval(FIRecord* record, unsigned index, FIRFinger** before, FIRFinger** finger) {
  if (record == nullptr) {
    return kFirNull;
  }
  const int checked = CheckFingerIndex(*record, index, kRemoveFingerTexts);
  if (checked != kFirOk) {
    return checked;
  }
  if (record->first == nullptr) {
    return Refuse("Cannot Processed: No finger present in the record\n", kFirMismatch);
  }
  *finger = FindFinger(*record, index, before);
  return *finger != nullptr ? kFirOk : kFirFailed;
}

}  // namespace

int FIRecordGetFinger(FIRFinger** finger, FIRecord* record, unsigned fingerIndex) {
  if (finger == nullptr || record == nullptr) {
    return kFirNull;
  }
  const int checked = CheckFingerIndex(*record, fingerIndex,
                                       {"Cannot Processed: No finger present at the index \n",
                                        "Cannot Processed: Finger index cannot take Zero \n", kFirBadValue});
  if (checked != kFirOk) {
    return checked;
  }
  FIRFinger* found = FindFinger(*record, fingerIndex, nullptr);
  if (found == nullptr) {
    return kFirFailed;
  }
  *finger = found;
  return kFirOk;
}

int FIRecordGetFingerview(std::uint8_t** data, int* length, FIRFinger* finger, unsigned viewNumber) {
  if (data == nullptr || length == nullptr || finger == nullptr) {
    return kFirNull;
  }
  const int checked = CheckViewNumber(*finger, viewNumber,
                                      {"Cannot Processed: No view present at the specified index\n",
                                       "Cannot Processed: View index cannot take zero \n", kFirBadValue});
  if (checked != kFirOk) {
    return checked;
  }
  FIRFinger* view = FindView(finger, viewNumber);
  if (view == nullptr) {
    return kFirFailed;
  }
  auto* copy = static_cast<std::uint8_t*>(std::malloc(view->data.empty() ? 1 : view->data.size()));
  if (copy == nullptr) {
    return Refuse("Cannot Processed: Failed to allocate memory in FIRecordGetFingerview for buffer image\n",
                  kFirNoMemory);
  }
  if (!view->data.empty()) {
    std::memcpy(copy, view->data.data(), view->data.size());
  }
  *data = copy;
  *length = static_cast<int>(view->data.size());
  return kFirOk;
}

int FIRSetImageQuality(FIRecord* record, int fingerIndex, int quality) {
  return EditFinger(record, fingerIndex,
                    {"Cannot Processed: No finger exist at the finger index \n",
                     "Cannot Processed: Finger Index cannot take zero\n", kFirBadIndexOrQuality},
                    [quality] { return CheckQuality(quality, kFirBadIndexOrQuality); },
                    [quality](FIRFinger& f) { f.quality = static_cast<std::uint8_t>(quality); });
}

int FIRSetFingerViewImageQuality(FIRFinger* finger, unsigned viewNumber, int quality) {
  return EditView(finger, viewNumber,
                  {"Cannot Processed: No view present at the specified index\n",
                   "Cannot Processed: View index cannot take zero \n", kFirBadValue},
                  [quality] { return CheckQuality(quality, kFirBadValue); },
                  [quality](FIRFinger& f) { f.quality = static_cast<std::uint8_t>(quality); });
}

int FIRSetFingerImpressionType(FIRecord* record, unsigned fingerIndex, unsigned impressionType) {
  return EditFinger(record, fingerIndex,
                    {"Cannot Processed: No finger present at the specified position\n",
                     "Cannot Processed: Finger index cannot take zero\n", kFirBadValue},
                    [impressionType] { return CheckImpressionType(impressionType); },
                    [impressionType](FIRFinger& f) { f.impressionType = static_cast<std::uint8_t>(impressionType); });
}

int FIRSetFingerViewImpressionType(FIRFinger* finger, unsigned viewNumber, unsigned impressionType) {
  return EditView(finger, viewNumber,
                  {"Cannot Processed: No finger view present at the specified index\n",
                   "Cannot Processed: Finger view index cannot take zero\n", kFirMismatch},
                  [impressionType] { return CheckImpressionType(impressionType); },
                  [impressionType](FIRFinger& f) { f.impressionType = static_cast<std::uint8_t>(impressionType); });
}

int FIRRemoveFinger(FIRecord* record, unsigned fingerIndex) {
  FIRFinger* before = nullptr;
  FIRFinger* finger = nullptr;
  const int found = FindForRemoval(record, fingerIndex, &before, &finger);
  return found != kFirOk ? found : RemoveWholeFinger(*record, before, finger);
}

int FIRRemoveFingerView(FIRecord* record, unsigned fingerIndex, unsigned viewNumber) {
  FIRFinger* before = nullptr;
  FIRFinger* finger = nullptr;
  const int found = FindForRemoval(record, fingerIndex, &before, &finger);
  if (found != kFirOk) {
    return found;
  }
  const int checked = CheckViewNumber(*finger, viewNumber,
                                      {"Cannot Processed: No view present at the specified location\n",
                                       "Cannot Processed: View number cannot take zero\n", kFirMismatch});
  if (checked != kFirOk) {
    return checked;
  }
  if (finger->viewCount == 1) {
    return RemoveWholeFinger(*record, before, finger);
  }
  const int views = finger->viewCount;
  FIRFinger* previous = before;
  FIRFinger* walk = finger;
  bool removed = false;
  for (int i = 0; i < views && walk != nullptr; ++i) {
    FIRFinger* next = walk->next;
    walk->viewCount = static_cast<std::uint8_t>(views - 1);
    if (!removed && walk->viewNumber == viewNumber) {
      Unlink(*record, previous, next);
      record->recordLength -= walk->length;
      delete walk;
      removed = true;
    } else {
      if (removed) {
        walk->viewNumber = static_cast<std::uint8_t>(walk->viewNumber - 1);
      }
      previous = walk;
    }
    walk = next;
  }
  return removed ? kFirOk : kFirFailed;
}

int FIRGetImageData(std::uint8_t** data, int* length, int* fingerPosition, const std::uint8_t* fir, int firLength) {
  if (data == nullptr || length == nullptr || fingerPosition == nullptr || fir == nullptr || firLength < 0) {
    return kFirNull;
  }
  FIRecord* record = nullptr;
  if (FIRCreateFromMemory(&record, fir, static_cast<unsigned>(firLength)) != kFirOk) {
    return kFirNoMemory;
  }
  std::uint8_t* last = nullptr;
  int lastLength = 0;
  int result = kFirOk;
  for (unsigned index = 1; result == kFirOk && index <= record->fingerCount; ++index) {
    FIRFinger* finger = nullptr;
    result = FIRecordGetFinger(&finger, record, index);
    for (unsigned view = 1; result == kFirOk && view <= finger->viewCount; ++view) {
      std::uint8_t* copy = nullptr;
      int copyLength = 0;
      result = FIRecordGetFingerview(&copy, &copyLength, finger, view);
      if (result == kFirOk) {
        std::free(last);
        last = copy;
        lastLength = copyLength;
        *fingerPosition = finger->position;
      }
    }
  }
  FIRecordFree(record);
  if (result != kFirOk || last == nullptr) {
    std::free(last);
    return result != kFirOk ? result : kFirFailed;
  }
  *data = last;
  *length = lastLength;
  return kFirOk;
}

int FIRGetFingerCount(int* out, const FIRecord* record) {
  if (out == nullptr || record == nullptr) return kFirNull;
  *out = record->fingerCount;
  return kFirOk;
}
int FIRGetViewCount(int* out, const FIRFinger* finger) {
  if (out == nullptr || finger == nullptr) return kFirNull;
  *out = finger->viewCount;
  return kFirOk;
}
int FIRGetFingerPosition(int* out, const FIRFinger* finger) {
  if (out == nullptr || finger == nullptr) return kFirNull;
  *out = finger->position;
  return kFirOk;
}
int FIRGetHorizontalLineLength(int* out, const FIRFinger* finger) {
  if (out == nullptr || finger == nullptr) return kFirNull;
  *out = finger->horizontalLineLength;
  return kFirOk;
}
int FIRGetVerticalLineLength(int* out, const FIRFinger* finger) {
  if (out == nullptr || finger == nullptr) return kFirNull;
  *out = finger->verticalLineLength;
  return kFirOk;
}
