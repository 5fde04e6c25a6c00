// The library's own compact minutiae record (CXFRecord), its 20-character text form, the image descriptor of
// the extraction, and two plain file writers (raw bytes and BMP). Plain functions that return 0 or a negative
// code; memory comes from the C heap and is released with the destroy functions or free.
#pragma once

#include <cstdint>
#include <vector>

// Codes of the compact record functions.
inline constexpr int kCxfOk = 0;
inline constexpr int kCxfFailed = -1;
inline constexpr int kCxfNoMemory = -6;
inline constexpr int kCxfEmpty = -14;
inline constexpr int kCxfBadMagic = -101;
inline constexpr int kCxfStepFailed = -102;
inline constexpr int kCxfNoMinutiae = -103;

inline constexpr int kCxfHeaderLength = 20;
inline constexpr int kCxfMinutiaTextLength = 5;

// Image descriptor: `pixels` is owned by the descriptor (malloc'd), one byte a pixel, rows top-down.
struct CXImage {
  std::uint8_t* pixels;
  std::int32_t width;
  std::int32_t height;
  std::int32_t depth;
  std::int32_t resolution;  // pixels per inch
  std::int32_t kind;        // kCXImageSource or kCXImageBinarised
};
inline constexpr std::int32_t kCXImageSource = 1;
inline constexpr std::int32_t kCXImageBinarised = 2;

// A new descriptor holding a private copy of `pixels` (width x height bytes); NULL when memory runs out.
CXImage* CXImageCreateCopy(const std::uint8_t* pixels, int width, int height, int depth, int resolution, int kind);
void CXImageDestroy(CXImage* image);

// One minutia.
struct CXFMinutia {
  std::int16_t x;        // column from the left edge
  std::int16_t y;        // row from the top edge
  std::int32_t type;     // 1 ridge ending, 2 bifurcation
  std::int32_t angle;    // units of 2 degrees, 0..179
  std::int32_t quality;  // reliability in percent
};

// The compact record. It owns its pointer array and every minutia (each malloc'd on its own).
struct CXFRecord {
  char magic[4];  // "CXF"
  std::int32_t fingerPosition;
  std::int32_t impressionType;
  std::int32_t width;
  std::int32_t height;
  std::int32_t xResolution;  // pixels per inch
  std::int32_t yResolution;
  CXFMinutia** minutiae;
  std::int32_t minutiaeCount;
};
typedef CXFRecord* HCXFRecord;

int CXFRecordCreate(std::uint16_t width, std::uint16_t height, std::uint16_t xResolution, std::uint16_t yResolution,
                    int unused, CXFRecord** record);
int CXFRecordDestroy(CXFRecord* record);
int CXFRecordFreeMinutiae(CXFRecord* record);
int CXFRecordCopy(const CXFRecord* record, CXFRecord** copy);
int CXFRecordSetFingerPosition(CXFRecord* record, int fingerPosition);
int CXFRecordSetImpressionType(CXFRecord* record, int impressionType);
// The record takes the array and its minutiae. -14 for a NULL array with a count other than 0, or a negative
// count; nothing is taken then.
int CXFRecordSetMinutiae(CXFRecord* record, int count, CXFMinutia** minutiae);
int CXFRecordGetMinutia(const CXFRecord* record, int index, CXFMinutia** minutia);
int CXFRecordGetMinutiae(const CXFRecord* record, CXFMinutia*** minutiae);
int CXFRecordGetDataLength(const CXFRecord* record, int unused, int* length);

int CXFRecordGetFingerPosition(const CXFRecord* record, std::int32_t* out);
int CXFRecordGetImpressionType(const CXFRecord* record, std::int32_t* out);
int CXFRecordGetWidth(const CXFRecord* record, std::int16_t* out);
int CXFRecordGetHeight(const CXFRecord* record, std::int16_t* out);
int CXFRecordGetXResolution(const CXFRecord* record, std::int16_t* out);
int CXFRecordGetYResolution(const CXFRecord* record, std::int16_t* out);
int CXFRecordGetMinutiaeCount(const CXFRecord* record, std::int32_t* out);

// A new malloc'd CXFMinutia, or NULL.
CXFMinutia* CXFMinutiaCreate(int x, int y, int type, int angle, int quality);
// Frees `count` minutiae and the array.
void CXFMinutiaeFree(CXFMinutia** minutiae, int count);

// Text form: 20 header characters ("CXF", "1", "0", "%02d" finger, "%d" impression, "%03d" width, height, x and
// y resolution) and five bytes a minutia.
int CXFVersion(std::int32_t** versionPair);
int FormatCXFHeader(const CXFRecord* record, const std::int32_t* versionPair, char** header);
int SerializeCXFRecord(const CXFRecord* record, int unused, std::uint8_t** bytes, int* length);
// Refuses a text shorter than the header (-102) and reads whole five-byte groups only.
int ParseCXFRecord(const std::uint8_t* bytes, int length, int unused, char** header, CXFRecord** record);
int CXFDataCheck(const std::uint8_t* bytes, int length);

// Getters of the text form; -14 for a text shorter than the header.
int CXFDataGetFingerPosition(const std::uint8_t* bytes, int length, std::int32_t* out);
int CXFDataGetImpressionType(const std::uint8_t* bytes, int length, std::int32_t* out);
int CXFDataGetWidth(const std::uint8_t* bytes, int length, std::int16_t* out);
int CXFDataGetHeight(const std::uint8_t* bytes, int length, std::int16_t* out);
int CXFDataGetXResolution(const std::uint8_t* bytes, int length, std::int16_t* out);
int CXFDataGetYResolution(const std::uint8_t* bytes, int length, std::int16_t* out);

// Plain file writers; files get mode 0600.
int WriteRawFile(const char* path, const std::uint8_t* bytes, int length);
int WriteBmpFile(const char* path, const std::uint8_t* pixels, int width, int height, std::int16_t bitsPerPixel);

namespace sarn::processing {

// The BMP file bytes for 1-, 8- or 24-bit pixels (rows bottom-up, padded to four bytes).
std::vector<std::uint8_t> EncodeBmp(const std::uint8_t* pixels, int width, int height, int bitsPerPixel);

}  // namespace sarn::processing
