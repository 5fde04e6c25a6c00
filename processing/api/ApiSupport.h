// What the processing API's entry points share: progress texts, the size window and bounded copies out.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>

#include "core/GreyView.h"
#include "processing/CompactRecord.h"
#include "processing/ImageRecord.h"
#include "processing/MinutiaeRecord.h"
#include "processing/ProcessingApi.h"
#include "processing/ProcessingLog.h"

namespace sarn::processing::api {

// The processing API hands its progress texts to the processing log with logging switched off.
inline constexpr int kProgressLogging = 0;

inline void Progress(const char* text) { WriteProcessingLog(text, kProgressLogging); }

inline std::size_t PixelCount(int width, int height) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// True when the image holds exactly its width x height pixels.
inline bool HoldsItsPixels(const core::GreyImage& image) {
  return image.width > 0 && image.height > 0 && image.pixels.size() == PixelCount(image.width, image.height);
}

// Copies `bytes` into `out`; false (nothing written) when they do not fit.
inline bool CopyOut(Output out, std::span<const std::uint8_t> bytes) {
  if (bytes.size() > out.size() || (out.data() == nullptr && !bytes.empty())) {
    return false;
  }
  if (!bytes.empty()) {
    std::memcpy(out.data(), bytes.data(), bytes.size());
  }
  return true;
}

// Zeros the first `count` bytes of `out`, never past its capacity.
inline void ClearOut(Output out, std::size_t count) {
  if (out.data() != nullptr) {
    std::memset(out.data(), 0, count < out.size() ? count : out.size());
  }
}

struct ImageDeleter {
  void operator()(CXImage* image) const { CXImageDestroy(image); }
};
using ImagePtr = std::unique_ptr<CXImage, ImageDeleter>;

struct CompactDeleter {
  void operator()(CXFRecord* record) const { CXFRecordDestroy(record); }
};
using CompactPtr = std::unique_ptr<CXFRecord, CompactDeleter>;

struct BufferDeleter {
  void operator()(FMRBuffer* buffer) const { FMRBufferFree(buffer); }
};
using BufferPtr = std::unique_ptr<FMRBuffer, BufferDeleter>;

struct FirDeleter {
  void operator()(FIRecord* record) const { FIRecordFree(record); }
};
using FirPtr = std::unique_ptr<FIRecord, FirDeleter>;

struct FreeDeleter {
  void operator()(void* memory) const { std::free(memory); }
};
template <typename T>
using MallocPtr = std::unique_ptr<T, FreeDeleter>;

inline std::span<const std::uint8_t> BytesOf(const FMRBuffer* buffer) {
  return {buffer->data, static_cast<std::size_t>(buffer->length)};
}

}  // namespace sarn::processing::api
