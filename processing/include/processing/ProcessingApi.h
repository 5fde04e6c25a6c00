// The processing API: plain entry points that chain the library's parts, from grey images and records in
// caller-owned memory to results in caller-owned memory. Each returns a CXStatus (0 success, negative failure)
// and keeps no state between calls. The C++ forms in namespace sarn::processing take the output as a span with
// its capacity; the entry points below them pass the largest output their route can make.
#pragma once

#include <cstdint>
#include <span>

#include "processing/CompactRecord.h"

// CXStatus codes.
inline constexpr int kCxOk = 0;
inline constexpr int kCxFailed = -1;
inline constexpr int kCxNoMemory = -6;
inline constexpr int kCxBadCompression = -13;
inline constexpr int kCxEmptyArgument = -14;
inline constexpr int kCxProcessingError = -102;
inline constexpr int kCxNoMinutiae = -103;
inline constexpr int kCxSizeOutsideWindow = -105;
inline constexpr int kCxFingerJetRejectedImage = -110;  // on the FingerJet route; the PNG writer's -110 otherwise
inline constexpr int kCxFingerJetUnsupportedSize = -117;
inline constexpr int kCxFingerJetExtractionFailed = -118;
inline constexpr int kCxFingerJetBufferTooSmall = -119;
inline constexpr int kCxOutputCapacityTooSmall = -120;  // the caller's output capacity is too small

// The image size window of the image entry points (both ends included).
inline constexpr int kMinImageWidth = 150;
inline constexpr int kMinImageHeight = 166;
inline constexpr int kMaxImageSide = 1000;

// Fixed buffers: the FingerJet record, the WSQ clear, and the largest one-view template.
inline constexpr int kFingerJetRecordBytes = 1570;
inline constexpr int kWsqClearBytes = 10000;
inline constexpr int kMaxTemplateBytes = 30 + 6 * 255;
inline constexpr float kWsqBitRate = 0.75f;

// The kit codes of CreateFmdFromRaw.
inline constexpr int kFmdOk = 0;
inline constexpr int kFmdUnsupportedSize = 1;
inline constexpr int kFmdExtractionFailed = 2;
inline constexpr int kFmdRejectedImage = 3;
inline constexpr int kFmdBufferTooSmall = 8;

int CXGetTemplateFromRaw(std::uint8_t tplOut[], int* tplSize, const std::uint8_t image[], int width, int height,
                         int bitDepth, int resolutionDpi, int impressionType, int fingerPosition, int nfiq,
                         int maxMinutiae, int useFingerJet);
int CXGetFIRFromRaw(std::uint8_t firOut[], int* firSize, const std::uint8_t image[], int width, int height,
                    int bitDepth, int resolutionDpi, float bitRate, int compression, int fingerPosition,
                    int impressionType, int certified);
int CXGetNFIQValue(int* nfiq, const std::uint8_t image[], int width, int height, int bitDepth, int resolutionDpi);
int CXGetMinutiaeCount(const std::uint8_t fmr[], int fmrLen, int* count);
int CXGetTemplateFromFIR(std::uint8_t tplOut[], int* tplSize, const std::uint8_t fir[], int firLen,
                         int impressionType, int nfiq, int maxMinutiae, int useFingerJet);
int CXGetRawFromFIR(std::uint8_t image[], int* width, int* height, int* bitDepth, int* resolution,
                    const std::uint8_t fir[], int firLen);
int CXReduceMinutiaeCount(std::uint8_t fmrOut[], int* fmrSize, const std::uint8_t fmr[], int fmrLen, int maxCount);
int CXGetTemplateFromMinutiae(std::uint8_t fmrOut[], int* fmrSize, int width, int height, int resolutionDpi,
                              int unusedFingerPosition, int unusedImpressionType, CXFMinutia* minutiae[],
                              int count);
int CXGetWsqFromRaw(std::uint8_t out[], int* outLen, const std::uint8_t image[], int width, int height, int ppi);
int CXGetRawFromWsq(std::uint8_t out[], int* width, int* height, int* depth, int* ppi, int* lossy,
                    const std::uint8_t wsq[], int wsqLen);
int CXFExtract(std::uint8_t out[], int* outSize, const std::uint8_t image[], int width, int height, int bitDepth,
               int resolution, int impressionType, int fingerPosition, int quality);
// size: in the record buffer's capacity (NULL means 1,570), out the record's length.
int CreateFmdFromRaw(int width, int height, const std::uint8_t image[], int quality, int fingerPosition,
                     int impressionType, std::uint8_t record[], int* size);

namespace sarn::processing {

using Output = std::span<std::uint8_t>;

int GetTemplateFromRaw(Output tplOut, int* tplSize, const std::uint8_t* image, int width, int height, int bitDepth,
                       int resolutionDpi, int impressionType, int fingerPosition, int nfiq, int maxMinutiae,
                       int useFingerJet);
int GetFIRFromRaw(Output firOut, int* firSize, const std::uint8_t* image, int width, int height, int bitDepth,
                  int resolutionDpi, int compression, int fingerPosition, int impressionType, int certified);
int GetTemplateFromFIR(Output tplOut, int* tplSize, const std::uint8_t* fir, int firLen, int impressionType,
                       int nfiq, int maxMinutiae, int useFingerJet);
int GetRawFromFIR(Output image, int* width, int* height, int* bitDepth, int* resolution, const std::uint8_t* fir,
                  int firLen);
int ReduceMinutiaeCount(Output fmrOut, int* fmrSize, const std::uint8_t* fmr, int fmrLen, int maxCount);
int GetTemplateFromMinutiae(Output fmrOut, int* fmrSize, int width, int height, int resolutionDpi,
                            CXFMinutia* const* minutiae, int count);
int GetWsqFromRaw(Output out, int* outLen, const std::uint8_t* image, int width, int height, int ppi);
int GetRawFromWsq(Output out, int* width, int* height, int* depth, int* ppi, int* lossy, const std::uint8_t* wsq,
                  int wsqLen);
int FingerJetExtract(Output out, int* outSize, const std::uint8_t* image, int width, int height, int bitDepth,
                     int resolution, int impressionType, int fingerPosition, int quality);

// True when the size lies in the image size window.
bool InSizeWindow(int width, int height);

}  // namespace sarn::processing
