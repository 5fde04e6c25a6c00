// WSQ encoding and decoding of grey images.
#include <vector>

#include "api/ApiSupport.h"
#include "api/Guard.h"
#include "processing/ProcessingSeams.h"

using namespace sarn::processing;

namespace {

constexpr int kWsqDepth = 8;
constexpr const char* kWsqComment = "NULL";

void ZeroAll(std::initializer_list<int*> outputs) {
  for (int* output : outputs) {
    if (output != nullptr) *output = 0;
  }
}

}  // namespace

static int GetWsqFromRawBody(Output out, int* outLen, const std::uint8_t* image, int width, int height, int ppi) {
  if (outLen == nullptr || image == nullptr) {
    return kCxEmptyArgument;
  }
  api::ClearOut(out, kWsqClearBytes);
  std::vector<std::uint8_t> stream;
  try {
    if (Seams().wsqEncode(image, width, height, kWsqDepth, ppi, kWsqBitRate, kWsqComment, stream) != 0 ||
        stream.empty()) {
      return kCxFailed;
    }
  } catch (const std::bad_alloc&) {
    return kCxFailed;
  }
  if (!api::CopyOut(out, stream)) {
    *outLen = 0;
    return kCxOutputCapacityTooSmall;
  }
  *outLen = static_cast<int>(stream.size());
  return kCxOk;
}

int sarn::processing::GetWsqFromRaw(Output out, int* outLen, const std::uint8_t* image, int width, int height,
                                    int ppi) {
  return api::Guarded("CXGetWsqFromRaw", [&] { return GetWsqFromRawBody(out, outLen, image, width, height, ppi); });
}

static int GetRawFromWsqBody(Output out, int* width, int* height, int* depth, int* ppi, int* lossy,
                             const std::uint8_t* wsq, int wsqLen) {
  int w = 0, h = 0, d = 0, p = 0, l = 0;
  std::vector<std::uint8_t> pixels;
  bool decoded = false;
  try {
    decoded = wsq != nullptr && wsqLen > 0 && Seams().wsqDecode(wsq, wsqLen, pixels, &w, &h, &d, &p, &l) == 0 &&
              w > 0 && h > 0 && pixels.size() == api::PixelCount(w, h);
  } catch (const std::bad_alloc&) {
    decoded = false;
  }
  if (!decoded || !api::CopyOut(out, pixels)) {
    ZeroAll({width, height, depth, ppi, lossy});
    return decoded ? kCxOutputCapacityTooSmall : kCxFailed;
  }
  if (width) *width = w;
  if (height) *height = h;
  if (depth) *depth = d;
  if (ppi) *ppi = p;
  if (lossy) *lossy = l;
  return kCxOk;
}

int sarn::processing::GetRawFromWsq(Output out, int* width, int* height, int* depth, int* ppi, int* lossy,
                                    const std::uint8_t* wsq, int wsqLen) {
  return api::Guarded("CXGetRawFromWsq",
                      [&] { return GetRawFromWsqBody(out, width, height, depth, ppi, lossy, wsq, wsqLen); });
}
