// The classic C entry points over the C++ codec: argument checks, the call, and malloc'ed results.
#include <cstdlib>
#include <cstring>
#include <new>

#include "nbis/wsq.h"

namespace {

using namespace sarn::wsq;

constexpr int kOnlyDepth = 8;

unsigned char* CopyOut(const std::vector<std::uint8_t>& bytes) {
  auto* out = static_cast<unsigned char*>(std::malloc(bytes.empty() ? 1 : bytes.size()));
  if (out != nullptr && !bytes.empty()) std::memcpy(out, bytes.data(), bytes.size());
  return out;
}

}  // namespace

extern "C" int wsq_encode_mem(unsigned char** odata, int* olen, const float r_bitrate, unsigned char* idata,
                              const int w, const int h, const int d, const int ppi, char* comment_text) {
  if (odata != nullptr) *odata = nullptr;
  if (olen != nullptr) *olen = 0;
  if (odata == nullptr || olen == nullptr || idata == nullptr || d != kOnlyDepth) return kWsqBadArgument;
  if (w < kMinSide || h < kMinSide || w > kMaxSide || h > kMaxSide) return kWsqBadArgument;
  try {
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    EncodeOptions options;
    options.bitRate = r_bitrate;
    options.comment = comment_text != nullptr ? std::optional<std::string>(comment_text) : std::nullopt;
    const EncodeResult result = EncodeWsq(std::span<const std::uint8_t>(idata, count), w, h, ppi, options, count);
    if (result.code != kWsqOk) return result.code;
    unsigned char* out = CopyOut(result.bytes);
    if (out == nullptr) return kWsqNoMemory;
    *odata = out;
    *olen = static_cast<int>(result.bytes.size());
    return kWsqOk;
  } catch (const std::bad_alloc&) {
    return kWsqNoMemory;
  } catch (...) {
    return kWsqBadArgument;
  }
}

extern "C" int wsq_decode_mem(unsigned char** odata, int* ow, int* oh, int* od, int* oppi, int* lossyflag,
                              unsigned char* idata, const int ilen) {
  for (int* out : {ow, oh, od, oppi, lossyflag}) {
    if (out != nullptr) *out = 0;
  }
  if (odata != nullptr) *odata = nullptr;
  if (odata == nullptr || ow == nullptr || oh == nullptr || od == nullptr || oppi == nullptr ||
      lossyflag == nullptr || idata == nullptr || ilen < 0) {
    return kWsqBadArgument;
  }
  try {
    const DecodeResult result =
        DecodeWsq(std::span<const std::uint8_t>(idata, static_cast<std::size_t>(ilen)), kDefaultMaxPixels);
    if (result.code != kWsqOk) return result.code;
    unsigned char* out = CopyOut(result.image.pixels);
    if (out == nullptr) return kWsqNoMemory;
    *odata = out;
    *ow = result.image.width;
    *oh = result.image.height;
    *od = kOnlyDepth;
    *oppi = result.image.ppi;
    *lossyflag = 1;
    return kWsqOk;
  } catch (const std::bad_alloc&) {
    return kWsqNoMemory;
  } catch (...) {
    return kWsqMalformed;
  }
}
