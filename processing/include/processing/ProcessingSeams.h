// The outside calls of the processing library, each behind one replaceable function: the minutiae engine's
// enhancement, the NBIS detector, NFIQ and matcher, the WSQ codec and the FingerJet kit. Bound to the real code
// by default; only tests replace them (ScopedSeams restores the previous binding).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/GreyView.h"
#include "core/Result.h"
#include "fingerjet/fingerjet.h"
#include "nbis/detection.h"

namespace sarn::processing {

// A minutiae list of the matcher: x, y and theta in degrees (-179..180).
struct MatcherList {
  std::vector<int> x;
  std::vector<int> y;
  std::vector<int> theta;
};

struct ProcessingSeams {
  // Minutiae engine: EngineInit (the use count before the call, 0 when free), CXEnhanceImage on the global
  // context (the pixels replaced by the processed image; 0, -103 or another engine code) and EngineTerminate
  // (the count after the call).
  std::function<int()> engineInit;
  std::function<int(core::MutableGreyView image)> enhanceImage;
  std::function<int()> engineTerminate;

  // NBIS minutiae detection with the version 2 defaults, and NBIS NFIQ (1..5; a failure for an image too poor
  // to rate).
  std::function<core::Result<nbis::Detection>(core::GreyView image, double pixelsPerMillimetre)> detectMinutiae;
  std::function<core::Result<int>(core::GreyView image)> computeNfiq;
  // bozorth3 score of the probe list against the gallery list.
  std::function<int(const MatcherList& probe, const MatcherList& gallery)> matchScore;

  // WSQ memory codec: 0 and the stream (encode) or the pixels with their description (decode).
  std::function<int(const std::uint8_t* pixels, int width, int height, int depth, int ppi, float bitRate,
                    const char* comment, std::vector<std::uint8_t>& stream)>
      wsqEncode;
  std::function<int(const std::uint8_t* stream, int length, std::vector<std::uint8_t>& pixels, int* width,
                    int* height, int* depth, int* ppi, int* lossy)>
      wsqDecode;

  // The grey PNG memory writer of the image record's PNG branch (WriteGrayPngMemory's codes).
  std::function<int(std::uint8_t** buffer, int* length, int width, int height, const std::uint8_t* pixels,
                    int bitDepth)>
      pngWriteMemory;

  // The FingerJet kit's four calls.
  std::function<unsigned(FjxObject** context)> fingerJetCreateContext;
  std::function<unsigned(FjxObject* context, const std::uint8_t* pixels, std::size_t size, unsigned width,
                         unsigned height, FjxObject** featureSet)>
      fingerJetCreateFeatureSet;
  std::function<unsigned(const FjxObject* featureSet, std::uint32_t format, const FjxParameters* parameters,
                         std::uint8_t* buffer, std::size_t* size)>
      fingerJetExport;
  std::function<void(FjxObject* object)> fingerJetClose;
};

// The current binding.
ProcessingSeams& Seams();

// The default binding (the real code, or a clean failure where it has not been linked).
ProcessingSeams DefaultSeams();

class ScopedSeams {
 public:
  ScopedSeams() : saved_(Seams()) {}
  ~ScopedSeams() { Seams() = saved_; }
  ScopedSeams(const ScopedSeams&) = delete;
  ScopedSeams& operator=(const ScopedSeams&) = delete;

 private:
  ProcessingSeams saved_;
};

}  // namespace sarn::processing
