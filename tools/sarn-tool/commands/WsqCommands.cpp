// wsq-encode IMAGE OUT.wsq [--ppi N]: encodes an image as WSQ at 0.75 bits a pixel.
// wsq-decode IN.wsq OUT.pgm: decodes a WSQ stream into a PGM and prints its width, height and ppi.
#include <cstdio>
#include <optional>
#include <string>

#include "ImageFiles.h"
#include "ToolSupport.h"
#include "nbis/wsq.h"

namespace sarn::tool {
namespace {

constexpr int kDefaultPpi = 500;
constexpr std::size_t kMaxWsqFileBytes = 64u << 20;

bool TakePpi(Arguments& arguments, int& ppi) {
  std::string error;
  const auto text = TakeOption(arguments, "--ppi", error);
  if (!error.empty()) {
    ReportError(error);
    return false;
  }
  if (!text) return true;
  const auto value = ParseInt(*text);
  if (!value || *value <= 0) {
    ReportError("--ppi must be a positive integer: " + *text);
    return false;
  }
  ppi = *value;
  return true;
}

int RunWsqEncode(Arguments& arguments) {
  int ppi = kDefaultPpi;
  std::optional<RawSize> rawSize;
  std::string error;
  if (!TakePpi(arguments, ppi)) return kExitUsage;
  if (!TakeRawSize(arguments, rawSize, error)) {
    ReportError(error);
    return kExitUsage;
  }
  if (arguments.size() != 2) return ReportUsage("wsq-encode");
  GreyImage image;
  if (!ReadImageFile(arguments[0], rawSize, image, error)) {
    ReportError(error);
    return kExitFailure;
  }
  // Room for any stream the codec writes for this image; the kit's callers use their own smaller capacity.
  const std::size_t capacity = 2 * image.pixels.size() + (1u << 20);
  const auto result = wsq::EncodeWsq(image.pixels, image.width, image.height, ppi, wsq::EncodeOptions{}, capacity);
  if (result.code != wsq::kWsqOk) return ReportFailure(arguments[0], "EncodeWsq", result.code);
  return WriteOutputFile(arguments[1], result.bytes) ? kExitOk : kExitFailure;
}

int RunWsqDecode(Arguments& arguments) {
  if (arguments.size() != 2) return ReportUsage("wsq-decode");
  std::string bytes;
  std::string error;
  if (!ReadInputFile(arguments[0], kMaxWsqFileBytes, bytes, error)) {
    ReportError(error);
    return kExitFailure;
  }
  const auto stream = std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  const auto result = wsq::DecodeWsq(stream, wsq::kDefaultMaxPixels);
  if (result.code != wsq::kWsqOk) return ReportFailure(arguments[0], "DecodeWsq", result.code);
  const GreyImage image{result.image.pixels, result.image.width, result.image.height};
  if (!WriteOutputFile(arguments[1], EncodePgm(image))) return kExitFailure;
  std::printf("width %d height %d ppi %d\n", image.width, image.height, result.image.ppi);
  return kExitOk;
}

}  // namespace

SARN_TOOL_COMMAND("wsq-encode", "IMAGE OUT.wsq [--ppi N] [--size W H]", RunWsqEncode);
SARN_TOOL_COMMAND("wsq-decode", "IN.wsq OUT.pgm", RunWsqDecode);

}  // namespace sarn::tool
