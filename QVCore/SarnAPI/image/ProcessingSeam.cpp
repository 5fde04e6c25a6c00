#include "image/ProcessingSeam.h"

#include <cstdlib>
#include <mutex>

#include "processing/GrayPng.h"
#include "processing/MinutiaeRecord.h"
#include "processing/ProcessingApi.h"
#include "processing/TemplateComparison.h"

namespace sarn::core::image {
namespace {

constexpr int kBitDepth = 8;
constexpr int kResolutionDpi = 500;

ProcessingCalls library;
std::mutex seamLock;
ProcessingCalls* current = &library;

int Length(std::span<const std::uint8_t> bytes) { return static_cast<int>(bytes.size()); }

template <typename Call>
int Locked(Call call) {
  std::lock_guard<std::mutex> hold(seamLock);
  return call(*current);
}

}  // namespace

int ProcessingCalls::Nfiq(int* nfiq, std::span<const std::uint8_t> pixels, int width, int height) {
  return CXGetNFIQValue(nfiq, pixels.data(), width, height, kBitDepth, kResolutionDpi);
}

int ProcessingCalls::ImageRecord(std::span<std::uint8_t> out, int* length, std::span<const std::uint8_t> pixels,
                                 int width, int height, int compression, int fingerPosition, int impressionType,
                                 int certified) {
  return processing::GetFIRFromRaw(out, length, pixels.data(), width, height, kBitDepth, kResolutionDpi,
                                   compression, fingerPosition, impressionType, certified);
}

int ProcessingCalls::Score(std::span<const std::uint8_t> first, std::span<const std::uint8_t> second) {
  return GetScore(first.data(), Length(first), second.data(), Length(second));
}

int ProcessingCalls::MinutiaeCount(std::span<const std::uint8_t> tpl, int* count) {
  return CXGetMinutiaeCount(tpl.data(), Length(tpl), count);
}

int ProcessingCalls::FingerQuality(std::span<const std::uint8_t> tpl, int* quality) {
  FMRBuffer* buffer = FMRBufferCreate(tpl.data(), Length(tpl));
  if (buffer == nullptr) return kCxNoMemory;
  const int code = FMRecordGetFingerQuality(buffer, 0, quality);
  FMRBufferFree(buffer);
  return code;
}

int ProcessingCalls::Png(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> pixels, int width,
                         int height) {
  std::uint8_t* bytes = nullptr;
  int length = 0;
  const int code = WriteGrayPngMemory(&bytes, &length, width, height, pixels.data(), kBitDepth);
  if (code == kPngOk && bytes != nullptr && length > 0) out.assign(bytes, bytes + length);
  std::free(bytes);
  return code;
}

int ProcessingCalls::TemplateFromRaw(std::span<std::uint8_t> out, int* length, std::span<const std::uint8_t> pixels,
                                     int width, int height, int impressionType, int fingerPosition, int nfiq,
                                     int maxMinutiae) {
  return processing::GetTemplateFromRaw(out, length, pixels.data(), width, height, kBitDepth, kResolutionDpi,
                                        impressionType, fingerPosition, nfiq, maxMinutiae, 0);
}

int Nfiq(int* nfiq, std::span<const std::uint8_t> pixels, int width, int height) {
  return Locked([&](ProcessingCalls& calls) { return calls.Nfiq(nfiq, pixels, width, height); });
}
int ImageRecord(std::span<std::uint8_t> out, int* length, std::span<const std::uint8_t> pixels, int width, int height,
                int compression, int fingerPosition, int impressionType, int certified) {
  return Locked([&](ProcessingCalls& calls) {
    return calls.ImageRecord(out, length, pixels, width, height, compression, fingerPosition, impressionType,
                             certified);
  });
}
int Score(std::span<const std::uint8_t> first, std::span<const std::uint8_t> second) {
  return Locked([&](ProcessingCalls& calls) { return calls.Score(first, second); });
}
int MinutiaeCount(std::span<const std::uint8_t> tpl, int* count) {
  return Locked([&](ProcessingCalls& calls) { return calls.MinutiaeCount(tpl, count); });
}
int FingerQuality(std::span<const std::uint8_t> tpl, int* quality) {
  return Locked([&](ProcessingCalls& calls) { return calls.FingerQuality(tpl, quality); });
}
int Png(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> pixels, int width, int height) {
  return Locked([&](ProcessingCalls& calls) { return calls.Png(out, pixels, width, height); });
}
int TemplateFromRaw(std::span<std::uint8_t> out, int* length, std::span<const std::uint8_t> pixels, int width,
                    int height, int impressionType, int fingerPosition, int nfiq, int maxMinutiae) {
  return Locked([&](ProcessingCalls& calls) {
    return calls.TemplateFromRaw(out, length, pixels, width, height, impressionType, fingerPosition, nfiq,
                                 maxMinutiae);
  });
}

ScopedProcessingCalls::ScopedProcessingCalls(ProcessingCalls& calls) {
  std::lock_guard<std::mutex> hold(seamLock);
  previous_ = current;
  current = &calls;
}

ScopedProcessingCalls::~ScopedProcessingCalls() {
  std::lock_guard<std::mutex> hold(seamLock);
  current = previous_;
}

}  // namespace sarn::core::image
