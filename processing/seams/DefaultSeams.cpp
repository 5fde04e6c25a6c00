// The default binding of the outside calls: the NBIS stand-in, the WSQ codec (when it is linked), the FingerJet
// kit, and for the minutiae engine an identity enhancer with the engine's use count until the engine is linked.
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "nbis/nbis.h"
#include "processing/GrayPng.h"
#include "processing/ProcessingSeams.h"
#ifdef SARN_PROCESSING_HAVE_WSQ
#include "nbis/wsq.h"
#endif
#ifdef SARN_PROCESSING_HAVE_ENGINE
#include "engine/EngineLifecycle.h"
#include "engine/EnhanceImage.h"
#include "processing/Extraction.h"
#endif

namespace sarn::processing {
namespace {

constexpr int kFailed = -1;

#ifndef SARN_PROCESSING_HAVE_ENGINE
// Leaves the pixels as they are; keeps the engine's rule that only one user holds it at a time.
std::atomic<int> identityEngineUsers{0};
#endif

int DetectWithNbis(const std::uint8_t* pixels, int width, int height, int depth, double ppmm, DetectorResult& out) {
  if (pixels == nullptr || width <= 0 || height <= 0) {
    return kFailed;
  }
  std::vector<unsigned char> copy(pixels, pixels + static_cast<std::size_t>(width) * height);
  MINUTIAE* minutiae = nullptr;
  int* maps[5] = {};
  int mapW = 0, mapH = 0;
  unsigned char* binarised = nullptr;
  const int result = get_minutiae(&minutiae, &maps[0], &maps[1], &maps[2], &maps[3], &maps[4], &mapW, &mapH,
                                  &binarised, &out.width, &out.height, &out.depth, copy.data(), width, height, depth,
                                  ppmm, &lfsparms_V2);
  if (result == 0 && minutiae != nullptr) {
    for (int i = 0; i < minutiae->num; ++i) {
      const MINUTIA* m = minutiae->list[i];
      out.minutiae.push_back({m->x, m->y, m->direction, m->reliability, m->type});
    }
    if (binarised != nullptr && out.width > 0 && out.height > 0) {
      out.binarised.assign(binarised, binarised + static_cast<std::size_t>(out.width) * out.height);
    }
  }
  free_minutiae(minutiae);
  for (int* map : maps) std::free(map);
  std::free(binarised);
  return result == 0 ? 0 : kFailed;
}

int NfiqWithNbis(const std::uint8_t* pixels, int width, int height, int depth, int ppi, int* nfiq) {
  if (pixels == nullptr || width <= 0 || height <= 0 || nfiq == nullptr) {
    return kFailed;
  }
  std::vector<unsigned char> copy(pixels, pixels + static_cast<std::size_t>(width) * height);
  float confidence = 0.0f;
  int option = 0;
  return comp_nfiq(nfiq, &confidence, copy.data(), width, height, depth, ppi, &option);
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

#ifdef SARN_PROCESSING_HAVE_WSQ
int EncodeWithWsq(const std::uint8_t* pixels, int width, int height, int depth, int ppi, float bitRate,
                  const char* comment, std::vector<std::uint8_t>& stream) {
  if (pixels == nullptr || width <= 0 || height <= 0) {
    return kFailed;
  }
  std::vector<unsigned char> copy(pixels, pixels + static_cast<std::size_t>(width) * height);
  std::vector<char> text(comment, comment + std::strlen(comment) + 1);
  unsigned char* out = nullptr;
  int length = 0;
  const int result = wsq_encode_mem(&out, &length, bitRate, copy.data(), width, height, depth, ppi, text.data());
  if (result == 0 && out != nullptr && length > 0) {
    stream.assign(out, out + length);
  }
  std::free(out);
  return result == 0 ? 0 : kFailed;
}

int DecodeWithWsq(const std::uint8_t* stream, int length, std::vector<std::uint8_t>& pixels, int* width,
                  int* height, int* depth, int* ppi, int* lossy) {
  if (stream == nullptr || length <= 0) {
    return kFailed;
  }
  std::vector<unsigned char> copy(stream, stream + length);
  unsigned char* out = nullptr;
  const int result = wsq_decode_mem(&out, width, height, depth, ppi, lossy, copy.data(), length);
  if (result == 0 && out != nullptr && *width > 0 && *height > 0) {
    pixels.assign(out, out + static_cast<std::size_t>(*width) * *height);
  }
  std::free(out);
  return result == 0 && !pixels.empty() ? 0 : kFailed;
}
#endif

}  // namespace

ProcessingSeams DefaultSeams() {
  ProcessingSeams seams;
#ifdef SARN_PROCESSING_HAVE_ENGINE
  seams.engineInit = [] { return static_cast<int>(engine::EngineInit()); };
  seams.enhanceImage = [](int width, int height, std::uint8_t* pixels, int resolutionDpi, std::uint8_t* scratch,
                          int* templateSize) {
    std::int32_t size = 0;
    const int result = engine::EngineEnhanceImage(
        width, height, {pixels, static_cast<std::size_t>(width) * static_cast<std::size_t>(height)}, resolutionDpi,
        {scratch, static_cast<std::size_t>(kEngineScratchTemplateBytes)}, &size, nullptr);
    if (templateSize != nullptr) *templateSize = size;
    return result;
  };
  seams.engineTerminate = [] { return static_cast<int>(engine::EngineTerminate()); };
#else
  seams.engineInit = [] { return identityEngineUsers.fetch_add(1); };
  seams.enhanceImage = [](int, int, std::uint8_t*, int, std::uint8_t*, int* templateSize) {
    if (templateSize != nullptr) *templateSize = 0;
    return 0;
  };
  seams.engineTerminate = [] {
    int users = identityEngineUsers.load();
    while (users > 0 && !identityEngineUsers.compare_exchange_weak(users, users - 1)) {
    }
    return users > 0 ? users - 1 : -3;
  };
#endif
  seams.detectMinutiae = DetectWithNbis;
  seams.computeNfiq = NfiqWithNbis;
  seams.matchScore = ScoreWithBozorth;
#ifdef SARN_PROCESSING_HAVE_WSQ
  seams.wsqEncode = EncodeWithWsq;
  seams.wsqDecode = DecodeWithWsq;
#else
  seams.wsqEncode = [](const std::uint8_t*, int, int, int, int, float, const char*, std::vector<std::uint8_t>&) {
    return kFailed;
  };
  seams.wsqDecode = [](const std::uint8_t*, int, std::vector<std::uint8_t>&, int*, int*, int*, int*, int*) {
    return kFailed;
  };
#endif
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
