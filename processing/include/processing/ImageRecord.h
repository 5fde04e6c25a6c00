// ISO/IEC 19794-4 (2005) finger image records: built from an image, serialised, parsed whatever bytes they
// are given, and edited. Fingers and views count from 1. Every refusal goes to "SarnFIRLog.log".
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Codes of the image record library.
inline constexpr int kFirOk = 0;
inline constexpr int kFirFailed = -1;
inline constexpr int kFirNoMemory = -6;
inline constexpr int kFirBadIndexOrQuality = -12;
inline constexpr int kFirMismatch = -13;
inline constexpr int kFirNull = -14;
inline constexpr int kFirBadValue = -101;
inline constexpr int kFirBadLength = -102;

inline constexpr int kFirHeaderBytes = 32;
inline constexpr int kFirFingerHeaderBytes = 14;
inline constexpr int kFirCompressionOffset = 29;
inline constexpr int kFirAddedImpressionType = 8;

// One finger record (one view of a finger) with its image data. Owned by its record.
struct FIRFinger {
  std::uint32_t length = 0;  // 14 + data length
  std::uint8_t position = 0;
  std::uint8_t viewCount = 1;
  std::uint8_t viewNumber = 1;
  std::uint8_t quality = 0;
  std::uint8_t impressionType = 0;
  std::uint16_t horizontalLineLength = 0;
  std::uint16_t verticalLineLength = 0;
  std::uint8_t reserved = 0;
  std::vector<std::uint8_t> data;
  FIRFinger* next = nullptr;
};

// A record: the general header and the list of finger records in record order.
struct FIRecord {
  std::uint8_t formatIdentifier[4] = {'F', 'I', 'R', 0};
  std::uint8_t version[4] = {'0', '1', '0', 0};
  std::uint64_t recordLength = kFirHeaderBytes;  // 6 bytes in the record
  std::uint16_t captureDevice = 0;
  std::uint16_t acquisitionLevel = 30;
  std::uint8_t fingerCount = 0;
  std::uint8_t scaleUnits = 1;
  std::uint16_t horizontalScanResolution = 500;
  std::uint16_t verticalScanResolution = 500;
  std::uint16_t horizontalImageResolution = 500;
  std::uint16_t verticalImageResolution = 500;
  std::uint8_t pixelDepth = 8;
  std::uint8_t compression = 2;
  std::uint16_t reserved = 0;
  FIRFinger* first = nullptr;
};

int FIRecordCreate(FIRecord** record);
int FIRecordCreateFromImage(FIRecord** record, int height, int width, int fingerPosition, int impressionType,
                            int certified, const std::uint8_t* data, int length);
int FIRAddfinger(FIRFinger** finger, FIRecord* record, int height, int width, int fingerPosition,
                 const std::uint8_t* data, int length);
int FIRAddfingerview(FIRFinger* finger, int height, int width, int fingerPosition, const std::uint8_t* data,
                     int length);
// The bytes in a new malloc'd buffer.
int FIRSaveToMemory(std::uint8_t** bytes, int* length, FIRecord* record);
int FIRCreateFromMemory(FIRecord** record, const std::uint8_t* data, unsigned length);
int FIRecordFree(FIRecord* record);

int FIRSetCompressionAlgorithm(FIRecord* record, unsigned code);
int FIRSetAcquisitionLevel(FIRecord* record, int level, int scaleUnits);
int FIRSetImageQuality(FIRecord* record, int fingerIndex, int quality);
int FIRSetCaptureDeviceId(FIRecord* record, const std::uint8_t value[2]);
int FIRecordGetFinger(FIRFinger** finger, FIRecord* record, unsigned fingerIndex);
// A new malloc'd copy of the view's image data.
int FIRecordGetFingerview(std::uint8_t** data, int* length, FIRFinger* finger, unsigned viewNumber);
int FIRSetFingerViewImageQuality(FIRFinger* finger, unsigned viewNumber, int quality);
int FIRSetFingerImpressionType(FIRecord* record, unsigned fingerIndex, unsigned impressionType);
int FIRSetFingerViewImpressionType(FIRFinger* finger, unsigned viewNumber, unsigned impressionType);
int FIRRemoveFinger(FIRecord* record, unsigned fingerIndex);
int FIRRemoveFingerView(FIRecord* record, unsigned fingerIndex, unsigned viewNumber);
// The image data (new malloc'd copy) of the last view of the last finger, and that finger's position.
int FIRGetImageData(std::uint8_t** data, int* length, int* fingerPosition, const std::uint8_t* fir, int firLength);

int FIRGetFingerCount(int* out, const FIRecord* record);
int FIRGetViewCount(int* out, const FIRFinger* finger);
int FIRGetFingerPosition(int* out, const FIRFinger* finger);
int FIRGetHorizontalLineLength(int* out, const FIRFinger* finger);
int FIRGetVerticalLineLength(int* out, const FIRFinger* finger);

namespace sarn::processing {

// The record's bytes (the record length field as 32 + the finger records' lengths).
std::vector<std::uint8_t> SerializeFir(const FIRecord& record);

}  // namespace sarn::processing
