// ISO/IEC 19794-2 (2005) finger minutiae records: built from a compact record, serialised, parsed, read and
// edited. Every reader is bounded by the length of the bytes it is given, whatever their counts say; failures
// of the builders go to "SarnFMRLog.log".
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "processing/CompactRecord.h"

// Codes of the record library.
inline constexpr int kFmrOk = 0;
inline constexpr int kFmrFailed = -1;
inline constexpr int kFmrNoMemory = -6;
inline constexpr int kFmrStepFailed = -102;

inline constexpr int kFmrHeaderBytes = 24;
inline constexpr int kFmrViewHeaderBytes = 4;
inline constexpr int kFmrMinutiaBytes = 6;
inline constexpr int kFmrExtendedLengthBytes = 2;
inline constexpr int kFmrMaxMinutiaePerView = 255;
// Offsets in a record of one view.
inline constexpr int kFmrFirstViewQualityOffset = 26;
inline constexpr int kFmrFirstViewCountOffset = 27;
inline constexpr int kFmrFirstMinutiaOffset = 28;

// A serialised record: malloc'd bytes and their length.
struct FMRBuffer {
  std::uint8_t* data;
  int length;
};

// The parsed or built record (its layout is the library's own).
struct FMRecord;

// A new FMRBuffer holding a copy of the bytes; NULL when memory runs out.
FMRBuffer* FMRBufferCreate(const std::uint8_t* bytes, int length);
// Releases the bytes and the handle.
void FMRBufferFree(FMRBuffer* buffer);
// Overwrites the bytes with zeros and releases them; the length stays.
int FMRBufferClear(FMRBuffer* buffer);

int FMRecordCreateFromCXFRecord(const CXFRecord* record, FMRBuffer** out);
int FMRecordCreateFromCXFData(const std::uint8_t* text, int length, FMRBuffer** out);
int FMRSaveToMemory(const FMRecord* record, FMRBuffer** out);
int FMRCreateFromMemory(const FMRBuffer* buffer, FMRecord** record);
int FMRecordAppendView(const FMRBuffer* first, const FMRBuffer* second, FMRBuffer** out);
int FMRecordFree(FMRecord* record);
int CXFRecordCreateFromFMRecord(const FMRBuffer* buffer, CXFRecord** record);
int FMRSaveToFile(const char* path, const FMRBuffer* buffer);

// The two steps of a minutiae reduction: the first view read with each angle byte kept as it stands, and a
// one-view record of the first min(maxCount, count) minutiae written with their angle bytes unchanged.
int FMRecordReadForReduction(const FMRBuffer* buffer, CXFRecord** record);
int FMRecordWriteReduced(const CXFRecord* record, int maxCount, FMRBuffer** out);

// View accessors: 0, or -102 with out -1 for a view that is not there (negative index included).
int FMRecordGetFingerPosition(const FMRBuffer* buffer, int viewIndex, int* out);
int FMRecordGetViewNumber(const FMRBuffer* buffer, int viewIndex, int* out);
int FMRecordGetImpressionType(const FMRBuffer* buffer, int viewIndex, int* out);
int FMRecordGetFingerQuality(const FMRBuffer* buffer, int viewIndex, int* out);
int FMRecordGetMinutiaeCount(const FMRBuffer* buffer, int viewIndex, int* out);

// Minutiae of the first view as compact minutiae with the angle byte unchanged. FMRecordGetMinutia: -6 and
// NULL for an index outside the count; -102 with out unchanged when the bytes end first. The array of
// FMRecordGetMinutiae is released with CXFMinutiaeFree.
int FMRecordGetMinutia(const FMRBuffer* buffer, int index, CXFMinutia** out);
int FMRecordGetMinutiae(const FMRBuffer* buffer, CXFMinutia*** out);

// Header getters: 0, or -102 with out unchanged when the record is too short.
int FMRecordGetFormatIdentifier(const FMRBuffer* buffer, int* out);
int FMRecordGetVersion(const FMRBuffer* buffer, int* out);
int FMRecordGetRecordLength(const FMRBuffer* buffer, int* out);
int FMRecordGetCaptureEquipmentId(const FMRBuffer* buffer, int* out);
int FMRecordGetImageWidth(const FMRBuffer* buffer, int* out);
int FMRecordGetImageHeight(const FMRBuffer* buffer, int* out);
int FMRecordGetXResolution(const FMRBuffer* buffer, int* out);
int FMRecordGetYResolution(const FMRBuffer* buffer, int* out);
int FMRecordGetViewCount(const FMRBuffer* buffer, int* out);
int FMRecordGetReserved(const FMRBuffer* buffer, int* out);

// Header setters write into the caller's bytes in place (nothing when the record is too short) and return the
// same buffer.
FMRBuffer* FMRecordSetFormatIdentifier(FMRBuffer* buffer, int value);
FMRBuffer* FMRecordSetVersion(FMRBuffer* buffer, int value);
FMRBuffer* FMRecordSetCaptureEquipmentId(FMRBuffer* buffer, int value);
FMRBuffer* FMRecordSetImageWidth(FMRBuffer* buffer, int value);
FMRBuffer* FMRecordSetImageHeight(FMRBuffer* buffer, int value);
FMRBuffer* FMRecordSetXResolution(FMRBuffer* buffer, int value);
FMRBuffer* FMRecordSetYResolution(FMRBuffer* buffer, int value);
FMRBuffer* FMRecordSetViewCount(FMRBuffer* buffer, int value);
FMRBuffer* FMRecordSetReserved(FMRBuffer* buffer, int value);
FMRBuffer* FMRecordSetQuality(FMRBuffer* buffer, int nfiq);

namespace sarn::processing {

// Pixels per inch as pixels per centimetre, rounded half away from zero (500 gives 197).
int PpiToPpcm(int ppi);
// Pixels per centimetre as pixels per inch (197 gives 500).
int PpcmToPpi(int ppcm);
// Compact angle (2-degree units) to the record's angle byte (360/256-degree units): 179 gives 255.
std::uint8_t CompactAngleToByte(int angle);
// The record's angle byte to compact units: 255 gives 179.
int ByteToCompactAngle(std::uint8_t angle);
// 120 - 20 x NFIQ.
inline int NfiqToQuality(int nfiq) { return 120 - 20 * nfiq; }

}  // namespace sarn::processing
