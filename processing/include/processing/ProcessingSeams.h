// The outside calls of the processing library, each behind one replaceable function: the minutiae engine's
// enhancement, the NBIS detector, NFIQ and matcher, the WSQ codec and the FingerJet kit. Bound to the real code
// by default; only tests replace them (ScopedSeams restores the previous binding).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "core/GreyView.h"
#include "core/Result.h"
#include "fingerjet/fingerjet.h"
#include "nbis/detection.h"

namespace sarn::processing {

// An image decoded from WSQ: 8 bits a pixel, and lossy as WSQ always is.
struct WsqImage {
  core::GreyImage image;
  int depth = 8;
  bool lossy = true;
};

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

  // WSQ memory codec: the stream of an image, no longer than its pixel count (a null comment writes none), and
  // the image of a stream.
  std::function<core::Result<std::vector<std::uint8_t>>(core::GreyView image, float bitRate, const char* comment)>
      wsqEncode;
  std::function<core::Result<WsqImage>(std::span<const std::uint8_t> stream)> wsqDecode;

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
