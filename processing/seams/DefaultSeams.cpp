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
core::Result<std::vector<std::uint8_t>> EncodeWithWsq(core::GreyView image, float bitRate, const char* comment) {
  using Failed = core::Result<std::vector<std::uint8_t>>;
  if (image.Empty()) return Failed::Failure(kFailed);
  wsq::EncodeOptions options;
  options.bitRate = bitRate;
  options.comment = comment != nullptr ? std::optional<std::string>(comment) : std::nullopt;
  try {
    wsq::EncodeResult encoded =
        wsq::EncodeWsq(image.Bytes(), image.width, image.height, image.ppi, options, image.PixelCount());
    if (encoded.code != wsq::kWsqOk) return Failed::Failure(kFailed);
    return std::move(encoded.bytes);
  } catch (...) {
    return Failed::Failure(kFailed);  // the codec failed as a whole, memory included
  }
}

core::Result<WsqImage> DecodeWithWsq(std::span<const std::uint8_t> stream) {
  using Failed = core::Result<WsqImage>;
  if (stream.empty()) return Failed::Failure(kFailed);
  wsq::DecodeResult decoded;
  try {
    decoded = wsq::DecodeWsq(stream, wsq::kDefaultMaxPixels);
  } catch (...) {
    return Failed::Failure(kFailed);  // the codec failed as a whole, memory included
  }
  if (decoded.code != wsq::kWsqOk || decoded.image.pixels.empty()) return Failed::Failure(kFailed);
  WsqImage out;
  out.image.pixels = std::move(decoded.image.pixels);
  out.image.width = decoded.image.width;
  out.image.height = decoded.image.height;
  out.image.ppi = decoded.image.ppi;
  return out;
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
