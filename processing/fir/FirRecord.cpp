// Building, serialising, parsing and releasing image records.
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "common/ByteFields.h"
#include "fir/FirRules.h"
#include "processing/ErrorLogs.h"
#include "processing/ImageRecord.h"

using namespace sarn::processing;

namespace {

constexpr std::uint64_t kMaxDataLength = std::numeric_limits<std::uint32_t>::max() - kFirFingerHeaderBytes;
constexpr const char* kReadPastEndText = "Cannot Processed: Attempt to read the buffer or memory after its size\n";

int Refuse(const char* text, int code) {
  WriteFirLog(text);
  return code;
}

bool FitsFields(int height, int width, int length) {
  return height >= 0 && height <= 0xFFFF && width >= 0 && width <= 0xFFFF && length >= 0 &&
         static_cast<std::uint64_t>(length) <= kMaxDataLength;
}

void ApplyLevel(FIRecord& record, const fir::AcquisitionSettings& settings, int scaleUnits) {
  const auto resolution = static_cast<std::uint16_t>(fir::ResolutionFor(settings, scaleUnits));
  record.acquisitionLevel = static_cast<std::uint16_t>(settings.level);
  record.scaleUnits = static_cast<std::uint8_t>(scaleUnits);
  record.horizontalScanResolution = resolution;
  record.verticalScanResolution = resolution;
  record.horizontalImageResolution = resolution;
  record.verticalImageResolution = resolution;
  record.pixelDepth = static_cast<std::uint8_t>(settings.pixelDepth);
}

FIRFinger* NewFinger(int height, int width, int fingerPosition, int impressionType, const std::uint8_t* data,
                     int length) {
  auto* finger = new FIRFinger;
  finger->length = static_cast<std::uint32_t>(length + kFirFingerHeaderBytes);
  finger->position = static_cast<std::uint8_t>(fingerPosition);
  finger->impressionType = static_cast<std::uint8_t>(impressionType);
  finger->horizontalLineLength = static_cast<std::uint16_t>(width);
  finger->verticalLineLength = static_cast<std::uint16_t>(height);
  finger->data.assign(data, data + length);
  return finger;
}

void FreeFingers(FIRFinger* finger) {
  while (finger != nullptr) {
    FIRFinger* next = finger->next;
    delete finger;
    finger = next;
  }
}

void AppendFingerRecord(std::vector<std::uint8_t>& out, const FIRFinger& f) {
  AppendBigEndian(out, f.length, 4);
  out.push_back(f.position);
  out.push_back(f.viewCount);
  out.push_back(f.viewNumber);
  out.push_back(f.quality);
  out.push_back(f.impressionType);
  AppendBigEndian(out, f.horizontalLineLength, 2);
  AppendBigEndian(out, f.verticalLineLength, 2);
  out.push_back(f.reserved);
  out.insert(out.end(), f.data.begin(), f.data.end());
}

// Header checks of the parser after the record length, in their order.
int CheckHeaderFields(const FIRecord& r) {
  auto settings = fir::FindLevel(r.acquisitionLevel);
  if (!settings) {
    return Refuse("Cannot processed; Wrong value to Image Acquisition Level\n", kFirFailed);
  }
  if (r.scaleUnits != fir::kScalePixelsPerInch && r.scaleUnits != fir::kScalePixelsPerCentimetre) {
    return Refuse("Cannot processed: Wrong value to scale unit\n", kFirMismatch);
  }
  const int resolution = fir::ResolutionFor(*settings, r.scaleUnits);
  if (r.horizontalScanResolution != resolution) {
    return Refuse("Cannot Processed: Wrong value to Horz scan resolution\n", kFirMismatch);
  }
  if (r.verticalScanResolution != resolution) {
    return Refuse("Cannot Processed: Wrong value to Vert scan resolution\n", kFirMismatch);
  }
  if (r.horizontalImageResolution != resolution) {
    return Refuse("Cannot processed: Wrong value to Horz image resolution\n", kFirMismatch);
  }
  if (r.verticalImageResolution != resolution) {
    return Refuse("Cannot processed: Wrong value to Vert image resolution\n", kFirMismatch);
  }
  if (r.pixelDepth != settings->pixelDepth) {
    return Refuse("Cannot processed: Wrong value to Pixel depth\n", kFirMismatch);
  }
  if (r.compression > fir::kMaxCompressionCode) {
    return Refuse("Cannot Processed: Wrong value to Compression Algorithm\n", kFirBadValue);
  }
  if (r.reserved != 0) {
    return Refuse("Cannot Processed: Reserved bit is not set to zero\n", kFirBadValue);
  }
  return kFirOk;
}

int CheckFingerFields(const FIRFinger& f) {
  if (!fir::IsFingerPosition(f.position)) {
    return Refuse("Cannot Processed: Wrong value to finger/palm position\n", kFirBadValue);
  }
  if (f.viewCount == 0) {
    return Refuse("Cannot Processed: Finger Count is less than min count value\n", kFirBadIndexOrQuality);
  }
  if (f.viewNumber == 0) {
    return Refuse("Cannot Processed: View number is less than min value\n", kFirBadIndexOrQuality);
  }
  if (f.quality > fir::kMaxQuality) {
    return Refuse("Cannot Processed: Image Quality exit the max value \n", kFirBadIndexOrQuality);
  }
  if (!fir::IsImpressionType(f.impressionType)) {
    return Refuse("Cannot Processed: Wrong value is to Image_impression_type \n", kFirBadValue);
  }
  if (f.reserved != 0) {
    return Refuse("Cannot Processed: Wrong value to reserve bit \n", kFirBadValue);
  }
  return kFirOk;
}

// Reads one finger record; -102 when its length is below 14 or runs past the end.
int ReadFinger(BoundedReader& reader, FIRFinger& f) {
  if (!reader.Has(kFirFingerHeaderBytes)) {
    return Refuse(kReadPastEndText, kFirBadLength);
  }
  f.length = static_cast<std::uint32_t>(reader.Number(4));
  if (f.length < kFirFingerHeaderBytes || f.length - 4 > reader.Remaining()) {
    return Refuse(kReadPastEndText, kFirBadLength);
  }
  f.position = static_cast<std::uint8_t>(reader.Number(1));
  f.viewCount = static_cast<std::uint8_t>(reader.Number(1));
  f.viewNumber = static_cast<std::uint8_t>(reader.Number(1));
  f.quality = static_cast<std::uint8_t>(reader.Number(1));
  f.impressionType = static_cast<std::uint8_t>(reader.Number(1));
  f.horizontalLineLength = static_cast<std::uint16_t>(reader.Number(2));
  f.verticalLineLength = static_cast<std::uint16_t>(reader.Number(2));
  f.reserved = static_cast<std::uint8_t>(reader.Number(1));
  const int checked = CheckFingerFields(f);
  if (checked != kFirOk) {
    return checked;
  }
  auto data = reader.Bytes(f.length - kFirFingerHeaderBytes);
  f.data.assign(data.begin(), data.end());
  return kFirOk;
}

int ReadHeader(BoundedReader& reader, FIRecord& r, unsigned length) {
  auto format = reader.Bytes(4);
  if (!reader.Ok() || std::memcmp(format.data(), "FIR\0", 4) != 0) {
    return Refuse("Cannot Processed: This is not in ISO format or it may be corrupted\n", kFirBadValue);
  }
  auto version = reader.Bytes(4);
  if (!reader.Ok() || std::memcmp(version.data(), "010\0", 4) != 0) {
    return Refuse("Cannot Processed: Version number is different\n", kFirBadValue);
  }
  r.recordLength = reader.Number(6);
  if (!reader.Ok() || r.recordLength != length) {
    return Refuse(kReadPastEndText, kFirBadLength);
  }
  if (length == kFirHeaderBytes) {
    return Refuse("Cannot Processed: No finger image exist \n", kFirBadLength);
  }
  if (!reader.Has(kFirHeaderBytes - 14)) {
    return Refuse(kReadPastEndText, kFirBadLength);
  }
  r.captureDevice = static_cast<std::uint16_t>(reader.Number(2));
  r.acquisitionLevel = static_cast<std::uint16_t>(reader.Number(2));
  r.fingerCount = static_cast<std::uint8_t>(reader.Number(1));
  r.scaleUnits = static_cast<std::uint8_t>(reader.Number(1));
  r.horizontalScanResolution = static_cast<std::uint16_t>(reader.Number(2));
  r.verticalScanResolution = static_cast<std::uint16_t>(reader.Number(2));
  r.horizontalImageResolution = static_cast<std::uint16_t>(reader.Number(2));
  r.verticalImageResolution = static_cast<std::uint16_t>(reader.Number(2));
  r.pixelDepth = static_cast<std::uint8_t>(reader.Number(1));
  r.compression = static_cast<std::uint8_t>(reader.Number(1));
  r.reserved = static_cast<std::uint16_t>(reader.Number(2));
  return CheckHeaderFields(r);
}

int ParseInto(FIRecord& record, const std::uint8_t* data, unsigned length) {
  BoundedReader reader({data, length});
  const int header = ReadHeader(reader, record, length);
  if (header != kFirOk) {
    return header;
  }
  FIRFinger** tail = &record.first;
  while (reader.Remaining() > 0) {
    auto* finger = new FIRFinger;
    *tail = finger;
    tail = &finger->next;
    const int read = ReadFinger(reader, *finger);
    if (read != kFirOk) {
      return read;
    }
  }
  return kFirOk;
}

}  // namespace

std::vector<std::uint8_t> sarn::processing::SerializeFir(const FIRecord& r) {
  std::uint64_t total = kFirHeaderBytes;
  for (const FIRFinger* f = r.first; f != nullptr; f = f->next) {
    total += f->length;
  }
  std::vector<std::uint8_t> out;
  out.reserve(total);
  out.insert(out.end(), r.formatIdentifier, r.formatIdentifier + 4);
  out.insert(out.end(), r.version, r.version + 4);
  AppendBigEndian(out, total, 6);
  AppendBigEndian(out, r.captureDevice, 2);
  AppendBigEndian(out, r.acquisitionLevel, 2);
  out.push_back(r.fingerCount);
  out.push_back(r.scaleUnits);
  AppendBigEndian(out, r.horizontalScanResolution, 2);
  AppendBigEndian(out, r.verticalScanResolution, 2);
  AppendBigEndian(out, r.horizontalImageResolution, 2);
  AppendBigEndian(out, r.verticalImageResolution, 2);
  out.push_back(r.pixelDepth);
  out.push_back(r.compression);
  AppendBigEndian(out, r.reserved, 2);
  for (const FIRFinger* f = r.first; f != nullptr; f = f->next) {
    AppendFingerRecord(out, *f);
  }
  return out;
}

int FIRecordCreate(FIRecord** record) {
  if (record == nullptr) {
    return kFirNull;
  }
  *record = new (std::nothrow) FIRecord;
  if (*record == nullptr) {
    return Refuse("Cannot Processed: Failed to allocate memory in FIRecord function\n", kFirNoMemory);
  }
  return kFirOk;
}

int FIRecordCreateFromImage(FIRecord** record, int height, int width, int fingerPosition, int impressionType,
                            int certified, const std::uint8_t* data, int length) {
  if (record == nullptr) {
    return kFirNull;
  }
  if (certified != 0 && certified != 1) {
    WriteFirLog("Cannot Processed: Unknown Certificate detail is passed\n");
    return Refuse("Cannot Processed: Wrong value to Image acquistion level\n", kFirBadValue);
  }
  if (!FitsFields(height, width, length)) {
    return Refuse("Cannot Processed: Number does not fit its field\n", kFirBadValue);
  }
  if (!fir::IsFingerPosition(fingerPosition)) {
    return Refuse("Cannot Processed: Invalid value to Finger Position\n", kFirFailed);
  }
  if (!fir::IsImpressionType(impressionType)) {
    return Refuse("Cannot Processed: Invalid value to Impression Type\n", kFirFailed);
  }
  if (data == nullptr) {
    return Refuse("Cannot Processed: No Image is given\n", kFirNoMemory);
  }
  try {
    auto* made = new FIRecord;
    ApplyLevel(*made, *fir::FindLevel(certified == 1 ? fir::kCertifiedLevel : fir::kUncertifiedLevel),
               fir::kScalePixelsPerInch);
    made->fingerCount = 1;
    made->recordLength = static_cast<std::uint64_t>(length) + kFirHeaderBytes + kFirFingerHeaderBytes;
    try {
      made->first = NewFinger(height, width, fingerPosition, impressionType, data, length);
    } catch (const std::bad_alloc&) {
      delete made;
      throw;
    }
    *record = made;
    return kFirOk;
  } catch (const std::bad_alloc&) {
    return Refuse("Cannot Processed: Failed Allocate memory in FIRCreateFromImage for Image in FIRecord handle \n",
                  kFirNoMemory);
  }
}

int FIRAddfinger(FIRFinger** finger, FIRecord* record, int height, int width, int fingerPosition,
                 const std::uint8_t* data, int length) {
  if (record == nullptr) {
    return kFirNull;
  }
  if (!FitsFields(height, width, length) || record->fingerCount == 0xFF) {
    return Refuse("Cannot Processed: Number does not fit its field\n", kFirBadValue);
  }
  if (!fir::IsFingerPosition(fingerPosition)) {
    return Refuse("Cannot Processed: Wrong value to finger/palm position\n", kFirFailed);
  }
  if (data == nullptr) {
    return Refuse("Cannot Processed: No image is given \n", kFirNoMemory);
  }
  try {
    FIRFinger* added = NewFinger(height, width, fingerPosition, kFirAddedImpressionType, data, length);
    FIRFinger** tail = &record->first;
    while (*tail != nullptr) {
      tail = &(*tail)->next;
    }
    *tail = added;
    record->recordLength += added->length;
    record->fingerCount = static_cast<std::uint8_t>(record->fingerCount + 1);
    if (finger != nullptr) {
      *finger = added;
    }
    return kFirOk;
  } catch (const std::bad_alloc&) {
    return Refuse("Cannot Processed: Failed to allocate memory in FIRAddfinger for FIRFinger\n", kFirNoMemory);
  }
}

int FIRAddfingerview(FIRFinger* finger, int height, int width, int fingerPosition, const std::uint8_t* data,
                     int length) {
  if (finger == nullptr) {
    return kFirNull;
  }
  if (data == nullptr) {
    return Refuse("Cannot Processed: No image is given\n", kFirNoMemory);
  }
  const int views = finger->viewCount;
  if (!FitsFields(height, width, length) || views >= 0xFF || fingerPosition < 0 || fingerPosition > 0xFF) {
    return Refuse("Cannot Processed: Number does not fit its field\n", kFirBadValue);
  }
  FIRFinger* last = finger;
  for (int i = 1; i < views && last->next != nullptr; ++i) {
    last = last->next;
  }
  try {
    FIRFinger* added = NewFinger(height, width, fingerPosition, kFirAddedImpressionType, data, length);
    FIRFinger* walk = finger;
    for (int i = 0; i < views && walk != nullptr; ++i, walk = walk->next) {
      walk->viewCount = static_cast<std::uint8_t>(views + 1);
      if (walk == last) {
        break;
      }
    }
    added->viewCount = static_cast<std::uint8_t>(views + 1);
    added->viewNumber = static_cast<std::uint8_t>(last->viewNumber + 1);
    added->next = last->next;
    last->next = added;
    return kFirOk;
  } catch (const std::bad_alloc&) {
    return Refuse("Cannot Processed: Failed to allocate memory in FIRAddfingerview for FIRFinger\n", kFirNoMemory);
  }
}

int FIRSaveToMemory(std::uint8_t** bytes, int* length, FIRecord* record) {
  if (bytes == nullptr || length == nullptr || record == nullptr) {
    return kFirNull;
  }
  if (record->first == nullptr) {
    return Refuse("Cannot Processed: FIRecord should contain atleast one finger \n", kFirNoMemory);
  }
  try {
    const std::vector<std::uint8_t> out = SerializeFir(*record);
    auto* copy = static_cast<std::uint8_t*>(std::malloc(out.size()));
    if (copy == nullptr || out.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
      std::free(copy);
      throw std::bad_alloc();
    }
    std::memcpy(copy, out.data(), out.size());
    record->recordLength = out.size();
    *bytes = copy;
    *length = static_cast<int>(out.size());
    return kFirOk;
  } catch (const std::bad_alloc&) {
    return Refuse("Cannot Processed: Failed to allocate memory in FIRSaveToMemory function for memory buffer\n",
                  kFirNoMemory);
  }
}

int FIRCreateFromMemory(FIRecord** record, const std::uint8_t* data, unsigned length) {
  if (record == nullptr || data == nullptr) {
    return kFirNull;
  }
  try {
    auto* parsed = new FIRecord;
    const int result = ParseInto(*parsed, data, length);
    if (result != kFirOk) {
      FIRecordFree(parsed);
      return result;
    }
    *record = parsed;
    return kFirOk;
  } catch (const std::bad_alloc&) {
    return Refuse("Cannot Processed: Failed to allocate memory in FIRCreateFromMemory for FIRecord\n", kFirNoMemory);
  }
}

int FIRecordFree(FIRecord* record) {
  if (record == nullptr) {
    return Refuse("Cannot Processed: FIRecord record is already empty \n", kFirNull);
  }
  FreeFingers(record->first);
  delete record;
  return kFirOk;
}

int FIRSetCompressionAlgorithm(FIRecord* record, unsigned code) {
  if (record == nullptr) {
    return kFirNull;
  }
  if (code > static_cast<unsigned>(fir::kMaxCompressionCode)) {
    return Refuse("Cannot Processed: Wrong value to Image Compression Algorithm\n", kFirBadValue);
  }
  record->compression = static_cast<std::uint8_t>(code);
  return kFirOk;
}

int FIRSetAcquisitionLevel(FIRecord* record, int level, int scaleUnits) {
  if (record == nullptr) {
    return kFirNull;
  }
  auto settings = fir::FindLevel(level);
  if (!settings) {
    return Refuse("Cannot Processed: Wrong value to Image acquistion level\n", kFirBadValue);
  }
  if (scaleUnits != fir::kScalePixelsPerInch && scaleUnits != fir::kScalePixelsPerCentimetre) {
    return Refuse("Invalid value is passed to the scale unit\n", kFirBadValue);
  }
  ApplyLevel(*record, *settings, scaleUnits);
  return kFirOk;
}

int FIRSetCaptureDeviceId(FIRecord* record, const std::uint8_t value[2]) {
  if (record == nullptr || value == nullptr) {
    return Refuse("Cannot Processed: Cannot take NULL values \n", kFirNull);
  }
  record->captureDevice = static_cast<std::uint16_t>(value[0] << 8 | value[1]);
  return kFirOk;
}
