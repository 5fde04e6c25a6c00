// The kit's WSQ codec for 8-bit grey fingerprint images: an encoder that writes standard WSQ streams at a target
// bit rate, with the resolution in a NISTCOM comment, and a decoder for any conforming stream.
//
// Two forms: the C entry points below keep the signatures of the classic NBIS memory codec, so that library
// could be linked in their place; the C++ forms in namespace sarn::wsq take spans and capacities and are what
// the kit's own code, its tests and its tools call. Neither keeps state between calls.
//
// Result codes (every entry point; 0 is success):
//   -1  bad argument: a null pointer or negative length; an image size, depth, bit rate or comment outside what
//       the codec accepts; a quantised value that the coding alphabet cannot carry
//   -2  the encoded stream would exceed the caller's capacity
//   -3  malformed or truncated stream
//   -4  a stream beyond what the codec carries: a side under 32, more pixels than allowed, a filter over 32 taps
//   -5  memory exhausted
#pragma once

#ifdef __cplusplus
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

extern "C" {
#endif

// Encodes w x h pixels of depth d (must be 8) at r_bitrate bits a pixel. On success *odata is a malloc'ed stream
// of *olen bytes that the caller frees. The stream may not exceed w x h bytes. comment_text, when not null, goes
// into its own comment segment after the NISTCOM. ppi 0 or below is written as -1 (unknown).
int wsq_encode_mem(unsigned char **odata, int *olen, const float r_bitrate, unsigned char *idata, const int w,
                   const int h, const int d, const int ppi, char *comment_text);

// Decodes ilen bytes of WSQ. On success *odata is a malloc'ed buffer of *ow x *oh pixels that the caller frees;
// *od is 8, *lossyflag 1 and *oppi the NISTCOM's PPI or -1. At most 16,777,216 pixels. After a failure every
// output is NULL or 0.
int wsq_decode_mem(unsigned char **odata, int *ow, int *oh, int *od, int *oppi, int *lossyflag,
                   unsigned char *idata, const int ilen);

#ifdef __cplusplus
}  // extern "C"

namespace sarn::wsq {

enum WsqCode : int {
  kWsqOk = 0,
  kWsqBadArgument = -1,
  kWsqOverCapacity = -2,
  kWsqMalformed = -3,
  kWsqUnsupported = -4,
  kWsqNoMemory = -5,
};

inline constexpr int kMinSide = 32;
inline constexpr int kMaxSide = 65535;
inline constexpr std::size_t kDefaultMaxPixels = 16777216;

struct EncodeOptions {
  double bitRate = 0.75;
  // Text of a comment segment written after the NISTCOM; none when empty.
  std::optional<std::string> comment = std::string("NULL");
  // Huffman symbols between restart markers; 0 writes no restart markers.
  unsigned restartInterval = 0;
};

struct EncodeResult {
  int code = kWsqOk;
  std::vector<std::uint8_t> bytes;  // empty unless code is kWsqOk
};

// Encodes width x height 8-bit pixels (row by row). Fails with kWsqOverCapacity, returning no bytes, when the
// stream would be longer than `capacity`.
EncodeResult EncodeWsq(std::span<const std::uint8_t> pixels, int width, int height, int ppi,
                       const EncodeOptions& options, std::size_t capacity);

struct DecodedImage {
  int width = 0;
  int height = 0;
  int ppi = -1;  // from the first NISTCOM comment; -1 when unknown
  std::vector<std::uint8_t> pixels;
};

struct DecodeResult {
  int code = kWsqOk;
  DecodedImage image;  // empty unless code is kWsqOk
};

// Decodes a whole WSQ stream; refuses images of more than `maxPixels` pixels before allocating them.
DecodeResult DecodeWsq(std::span<const std::uint8_t> stream, std::size_t maxPixels);

}  // namespace sarn::wsq
#endif
