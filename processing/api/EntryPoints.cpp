// The processing API's plain entry points: each passes its output as the largest one its route can make.
#include "api/ApiSupport.h"

using namespace sarn::processing;

namespace {

constexpr std::size_t kFirRecordOverhead = kFirHeaderBytes + kFirFingerHeaderBytes;

Output Unbounded(std::uint8_t* out, std::size_t size) { return out != nullptr ? Output(out, size) : Output(); }

std::size_t TemplateCapacity(int useFingerJet) {
  return useFingerJet != 0 ? kFingerJetRecordBytes : kMaxTemplateBytes;
}

std::size_t ImageBytes(int width, int height) {
  return width > 0 && height > 0 ? api::PixelCount(width, height) : 0;
}

// The data of an image record built from this image: raw pixels, or WSQ or PNG data, which the routes keep
// within width x height bytes plus a PNG file's own overhead.
std::size_t FirCapacity(int width, int height) {
  constexpr std::size_t kPngOverheadBytes = 64 * 1024;
  return kFirRecordOverhead + ImageBytes(width, height) + kPngOverheadBytes;
}

}  // namespace

int CXGetTemplateFromRaw(std::uint8_t tplOut[], int* tplSize, const std::uint8_t image[], int width, int height,
                         int bitDepth, int resolutionDpi, int impressionType, int fingerPosition, int nfiq,
                         int maxMinutiae, int useFingerJet) {
  return GetTemplateFromRaw(Unbounded(tplOut, TemplateCapacity(useFingerJet)), tplSize, image, width, height,
                            bitDepth, resolutionDpi, impressionType, fingerPosition, nfiq, maxMinutiae,
                            useFingerJet);
}

int CXGetFIRFromRaw(std::uint8_t firOut[], int* firSize, const std::uint8_t image[], int width, int height,
                    int bitDepth, int resolutionDpi, float, int compression, int fingerPosition, int impressionType,
                    int certified) {
  return GetFIRFromRaw(Unbounded(firOut, FirCapacity(width, height)), firSize, image, width, height, bitDepth,
                       resolutionDpi, compression, fingerPosition, impressionType, certified);
}

int CXGetTemplateFromFIR(std::uint8_t tplOut[], int* tplSize, const std::uint8_t fir[], int firLen,
                         int impressionType, int nfiq, int maxMinutiae, int useFingerJet) {
  return GetTemplateFromFIR(Unbounded(tplOut, TemplateCapacity(useFingerJet)), tplSize, fir, firLen,
                            impressionType, nfiq, maxMinutiae, useFingerJet);
}

int CXGetRawFromFIR(std::uint8_t image[], int* width, int* height, int* bitDepth, int* resolution,
                    const std::uint8_t fir[], int firLen) {
  return GetRawFromFIR(Unbounded(image, kMaxImageSide * kMaxImageSide), width, height, bitDepth, resolution, fir,
                       firLen);
}

int CXReduceMinutiaeCount(std::uint8_t fmrOut[], int* fmrSize, const std::uint8_t fmr[], int fmrLen, int maxCount) {
  return ReduceMinutiaeCount(Unbounded(fmrOut, kMaxTemplateBytes), fmrSize, fmr, fmrLen, maxCount);
}

int CXGetTemplateFromMinutiae(std::uint8_t fmrOut[], int* fmrSize, int width, int height, int resolutionDpi, int,
                              int, CXFMinutia* minutiae[], int count) {
  return GetTemplateFromMinutiae(Unbounded(fmrOut, kMaxTemplateBytes), fmrSize, width, height, resolutionDpi,
                                 minutiae, count);
}

int CXGetWsqFromRaw(std::uint8_t out[], int* outLen, const std::uint8_t image[], int width, int height, int ppi) {
  const std::size_t capacity = std::max<std::size_t>(kWsqClearBytes, ImageBytes(width, height));
  return GetWsqFromRaw(Unbounded(out, capacity), outLen, image, width, height, ppi);
}

int CXGetRawFromWsq(std::uint8_t out[], int* width, int* height, int* depth, int* ppi, int* lossy,
                    const std::uint8_t wsq[], int wsqLen) {
  return GetRawFromWsq(Unbounded(out, kMaxImageSide * kMaxImageSide), width, height, depth, ppi, lossy, wsq,
                       wsqLen);
}

int CXFExtract(std::uint8_t out[], int* outSize, const std::uint8_t image[], int width, int height, int bitDepth,
               int resolution, int impressionType, int fingerPosition, int quality) {
  return FingerJetExtract(Unbounded(out, kFingerJetRecordBytes), outSize, image, width, height, bitDepth,
                          resolution, impressionType, fingerPosition, quality);
}
