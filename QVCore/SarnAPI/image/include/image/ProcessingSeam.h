// The core's one road to the processing library. The library keeps process-wide state and takes no locks, so every
// call goes through here under one lock. Tests put their own calls in to script NFIQ values, scores, minutiae
// counts, qualities and failures.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace sarn::core::image {

class ProcessingCalls {
 public:
  virtual ~ProcessingCalls() = default;
  // CXGetNFIQValue of 8-bit pixels at 500 ppi.
  virtual int Nfiq(int* nfiq, std::span<const std::uint8_t> pixels, int width, int height);
  // The 19794-4 record into `out` (its capacity is what the record may use).
  virtual int ImageRecord(std::span<std::uint8_t> out, int* length, std::span<const std::uint8_t> pixels, int width,
                          int height, int compression, int fingerPosition, int impressionType, int certified);
  // GetScore of two 19794-2 templates.
  virtual int Score(std::span<const std::uint8_t> first, std::span<const std::uint8_t> second);
  virtual int MinutiaeCount(std::span<const std::uint8_t> tpl, int* count);
  // Finger quality of view 0.
  virtual int FingerQuality(std::span<const std::uint8_t> tpl, int* quality);
  // An 8-bit grey PNG image in memory.
  virtual int Png(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> pixels, int width, int height);
  // A template extracted from the pixels.
  virtual int TemplateFromRaw(std::span<std::uint8_t> out, int* length, std::span<const std::uint8_t> pixels,
                              int width, int height, int impressionType, int fingerPosition, int nfiq,
                              int maxMinutiae);
};

// The calls, each under the seam's lock. Exceptions of a test's calls pass through.
int Nfiq(int* nfiq, std::span<const std::uint8_t> pixels, int width, int height);
int ImageRecord(std::span<std::uint8_t> out, int* length, std::span<const std::uint8_t> pixels, int width, int height,
                int compression, int fingerPosition, int impressionType, int certified);
int Score(std::span<const std::uint8_t> first, std::span<const std::uint8_t> second);
int MinutiaeCount(std::span<const std::uint8_t> tpl, int* count);
int FingerQuality(std::span<const std::uint8_t> tpl, int* quality);
int Png(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> pixels, int width, int height);
int TemplateFromRaw(std::span<std::uint8_t> out, int* length, std::span<const std::uint8_t> pixels, int width,
                    int height, int impressionType, int fingerPosition, int nfiq, int maxMinutiae);

// Replaces the calls while alive (tests).
class ScopedProcessingCalls {
 public:
  explicit ScopedProcessingCalls(ProcessingCalls& calls);
  ~ScopedProcessingCalls();
  ScopedProcessingCalls(const ScopedProcessingCalls&) = delete;
  ScopedProcessingCalls& operator=(const ScopedProcessingCalls&) = delete;

 private:
  ProcessingCalls* previous_;
};

}  // namespace sarn::core::image
