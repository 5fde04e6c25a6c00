// WSQ encoding and decoding of grey images.
#include <optional>
#include <utility>
#include <vector>

#include "api/ApiSupport.h"
#include "api/Guard.h"
#include "processing/ProcessingSeams.h"

using namespace sarn::processing;
namespace core = sarn::core;

namespace {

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
    auto encoded = Seams().wsqEncode({image, width, height, ppi}, kWsqBitRate, kWsqComment);
    if (!encoded || encoded->empty()) {
      return kCxFailed;
    }
    stream = std::move(*encoded);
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
  std::optional<WsqImage> image;
  try {
    if (wsq != nullptr && wsqLen > 0) {
      auto decoded = Seams().wsqDecode({wsq, static_cast<std::size_t>(wsqLen)});
      if (decoded && api::HoldsItsPixels(decoded->image)) image = std::move(*decoded);
    }
  } catch (const std::bad_alloc&) {
    image.reset();
  }
  if (!image || !api::CopyOut(out, image->image.pixels)) {
    ZeroAll({width, height, depth, ppi, lossy});
    return image ? kCxOutputCapacityTooSmall : kCxFailed;
  }
  if (width) *width = image->image.width;
  if (height) *height = image->image.height;
  if (depth) *depth = image->depth;
  if (ppi) *ppi = image->image.ppi;
  if (lossy) *lossy = image->lossy ? 1 : 0;
  return kCxOk;
}

int sarn::processing::GetRawFromWsq(Output out, int* width, int* height, int* depth, int* ppi, int* lossy,
                                    const std::uint8_t* wsq, int wsqLen) {
  return api::Guarded("CXGetRawFromWsq",
                      [&] { return GetRawFromWsqBody(out, width, height, depth, ppi, lossy, wsq, wsqLen); });
}
