// The default binding of the outside calls: the NBIS stand-in, the WSQ codec, the FingerJet kit and the
// minutiae engine.
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "engine/EngineLifecycle.h"
#include "engine/EnhanceImage.h"
#include "nbis/nbis.h"
#include "nbis/wsq.h"
#include "processing/Extraction.h"
#include "processing/GrayPng.h"
#include "processing/ProcessingSeams.h"

namespace sarn::processing {
namespace {

constexpr int kFailed = -1;
// The codec reads and writes 8-bit grey only.
constexpr int kWsqDepth = 8;

core::Result<int> NfiqWithNbis(core::GreyView image) {
  const core::Result<nbis::NfiqRating> rated = nbis::RateNfiq(image);
  if (!rated) return core::Result<int>::Failure(rated.error());
  if (rated->code != 0) return core::Result<int>::Failure(rated->code);
  return rated->nfiq;
}

int EnhanceWithTheEngine(core::MutableGreyView image) {
  std::vector<std::uint8_t> scratch(kEngineScratchTemplateBytes);
  std::int32_t size = 0;
  return engine::EngineEnhanceImage(image.width, image.height, image.Bytes(), image.ppi, scratch, &size, nullptr);
}

void FillXyt(const MatcherList& list, xyt_struct& out) {
  const std::size_t count = std::min<std::size_t>(list.x.size(), MAX_BOZORTH_MINUTIAE);
  out.nrows = static_cast<int>(count);
  for (std::size_t i = 0; i < count; ++i) {
    out.xcol[i] = list.x[i];
    out.ycol[i] = list.y[i];
    out.thetacol[i] = list.theta[i];
  }
}

int ScoreWithBozorth(const MatcherList& probe, const MatcherList& gallery) {
  auto* lists = static_cast<xyt_struct*>(std::calloc(2, sizeof(xyt_struct)));
  if (lists == nullptr) {
    return kFailed;
  }
  FillXyt(probe, lists[0]);
  FillXyt(gallery, lists[1]);
  const int probeLength = bozorth_probe_init(&lists[0]);
  const int score = probeLength < 0 ? kFailed : bz_match_score(probeLength, &lists[0], &lists[1]);
  std::free(lists);
  return score;
}

// The stream may be no longer than the image's pixel count.
int EncodeWithWsq(const std::uint8_t* pixels, int width, int height, int depth, int ppi, float bitRate,
                  const char* comment, std::vector<std::uint8_t>& stream) {
  if (pixels == nullptr || width <= 0 || height <= 0 || depth != kWsqDepth) {
    return kFailed;
  }
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  wsq::EncodeOptions options;
  options.bitRate = bitRate;
  options.comment = comment != nullptr ? std::optional<std::string>(comment) : std::nullopt;
  try {
    wsq::EncodeResult encoded = wsq::EncodeWsq({pixels, count}, width, height, ppi, options, count);
    if (encoded.code != wsq::kWsqOk) {
      return kFailed;
    }
    stream = std::move(encoded.bytes);
    return 0;
  } catch (...) {
    return kFailed;  // the codec failed as a whole, memory included
  }
}

// Every output is 0 after a failure.
int DecodeWithWsq(const std::uint8_t* stream, int length, std::vector<std::uint8_t>& pixels, int* width,
                  int* height, int* depth, int* ppi, int* lossy) {
  if (width == nullptr || height == nullptr || depth == nullptr || ppi == nullptr || lossy == nullptr) {
    return kFailed;
  }
  *width = *height = *depth = *ppi = *lossy = 0;
  if (stream == nullptr || length <= 0) {
    return kFailed;
  }
  wsq::DecodeResult decoded;
  try {
    decoded = wsq::DecodeWsq({stream, static_cast<std::size_t>(length)}, wsq::kDefaultMaxPixels);
  } catch (...) {
    return kFailed;  // the codec failed as a whole, memory included
  }
  if (decoded.code != wsq::kWsqOk || decoded.image.pixels.empty()) {
    return kFailed;
  }
  *width = decoded.image.width;
  *height = decoded.image.height;
  *depth = kWsqDepth;
  *ppi = decoded.image.ppi;
  *lossy = 1;
  pixels = std::move(decoded.image.pixels);
  return 0;
}

}  // namespace

ProcessingSeams DefaultSeams() {
  ProcessingSeams seams;
  seams.engineInit = [] { return static_cast<int>(engine::EngineInit()); };
  seams.enhanceImage = EnhanceWithTheEngine;
  seams.engineTerminate = [] { return static_cast<int>(engine::EngineTerminate()); };
  seams.detectMinutiae = nbis::DetectMinutiae;
  seams.computeNfiq = NfiqWithNbis;
  seams.matchScore = ScoreWithBozorth;
  seams.wsqEncode = EncodeWithWsq;
  seams.wsqDecode = DecodeWithWsq;
  seams.pngWriteMemory = WriteGrayPngMemory;
  seams.fingerJetCreateContext = FjxCreateContext;
  seams.fingerJetCreateFeatureSet = FjxCreateFeatureSetFromRaw;
  seams.fingerJetExport = FjxExportFeatureSet;
  seams.fingerJetClose = FjxClose;
  return seams;
}

ProcessingSeams& Seams() {
  static ProcessingSeams seams = DefaultSeams();
  return seams;
}

}  // namespace sarn::processing
