#include <cstdio>
#include <fstream>

#include "platform/window.h"

namespace sarn::platform::window {
namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kMinInfoHeaderBytes = 40;

std::uint32_t ReadU32(std::span<const std::uint8_t> d, std::size_t at) {
  return std::uint32_t{d[at]} | std::uint32_t{d[at + 1]} << 8 | std::uint32_t{d[at + 2]} << 16 |
         std::uint32_t{d[at + 3]} << 24;
}
std::uint16_t ReadU16(std::span<const std::uint8_t> d, std::size_t at) {
  return static_cast<std::uint16_t>(d[at] | d[at + 1] << 8);
}

void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

struct Header {
  std::uint64_t pixelOffset;
  std::uint64_t paletteOffset;
  int width;
  int height;
  bool topDown;
  int bits;
  std::uint32_t colours;
};

std::uint64_t Stride(int width, int bits) { return (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4; }

std::optional<Header> ReadHeader(std::span<const std::uint8_t> d, std::string* reason) {
  const auto refuse = [&](const char* why) {
    if (reason) *reason = why;
    return std::optional<Header>{};
  };
  if (d.size() > kMaxBmpBytes) return refuse("larger than 64 MiB");
  if (d.size() < kFileHeaderBytes + kMinInfoHeaderBytes) return refuse("too short for its headers");
  if (d[0] != 'B' || d[1] != 'M') return refuse("no \"BM\" signature");
  const std::uint32_t infoBytes = ReadU32(d, 14);
  if (infoBytes < kMinInfoHeaderBytes) return refuse("information header shorter than 40 bytes");
  if (kFileHeaderBytes + std::uint64_t{infoBytes} > d.size()) return refuse("information header outside the file");
  Header h{};
  h.pixelOffset = ReadU32(d, 10);
  h.paletteOffset = kFileHeaderBytes + std::uint64_t{infoBytes};
  const auto width = static_cast<std::int32_t>(ReadU32(d, 18));
  const auto height = static_cast<std::int32_t>(ReadU32(d, 22));
  if (width < 1 || width > kMaxBmpSide) return refuse("width outside 1..4096");
  if (height == 0 || height < -kMaxBmpSide || height > kMaxBmpSide) return refuse("height outside 1..4096");
  h.width = width;
  h.topDown = height < 0;
  h.height = h.topDown ? -height : height;
  if (ReadU16(d, 26) != 1) return refuse("not one plane");
  h.bits = ReadU16(d, 28);
  if (h.bits != 8 && h.bits != 24 && h.bits != 32) return refuse("not 8, 24 or 32 bits a pixel");
  if (ReadU32(d, 30) != 0) return refuse("compressed");
  if (h.bits == 8) {
    h.colours = ReadU32(d, 46);
    if (h.colours == 0) h.colours = 256;
    if (h.colours > 256) return refuse("more than 256 colours");
    if (h.paletteOffset + std::uint64_t{h.colours} * 4 > d.size()) return refuse("colour table outside the file");
  }
  if (h.pixelOffset + Stride(h.width, h.bits) * h.height > d.size()) return refuse("rows outside the file");
  return h;
}

}  // namespace

std::optional<Picture> DecodeBmp(std::span<const std::uint8_t> data, std::string* reason) {
  const auto header = ReadHeader(data, reason);
  if (!header) return std::nullopt;
  const Header& h = *header;
  Palette colours{};  // entries past the table's end stay black
  for (std::uint32_t i = 0; h.bits == 8 && i < h.colours; ++i) {
    const std::size_t at = h.paletteOffset + i * 4;
    colours[i] = {data[at + 2], data[at + 1], data[at]};
  }
  Picture picture;
  picture.width = h.width;
  picture.height = h.height;
  picture.rgb.resize(static_cast<std::size_t>(h.width) * h.height * 3);
  const std::uint64_t stride = Stride(h.width, h.bits);
  const int bytesPerPixel = h.bits / 8;
  for (int y = 0; y < h.height; ++y) {
    const int fileRow = h.topDown ? y : h.height - 1 - y;
    const std::uint8_t* in = data.data() + h.pixelOffset + stride * fileRow;
    std::uint8_t* out = picture.rgb.data() + static_cast<std::size_t>(y) * h.width * 3;
    for (int x = 0; x < h.width; ++x, in += bytesPerPixel, out += 3) {
      if (h.bits == 8) {
        const Rgb c = colours[*in];
        out[0] = c.r;
        out[1] = c.g;
        out[2] = c.b;
      } else {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
      }
    }
  }
  return picture;
}

std::optional<Picture> LoadBmpFile(const std::filesystem::path& path) {
  std::string reason = "cannot be read";
  std::optional<Picture> picture;
  std::ifstream file(path, std::ios::binary);
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (file && !error && size > kMaxBmpBytes) {
    reason = "larger than 64 MiB";
  } else if (file && !error) {
    std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
    if (file.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()))) {
      picture = DecodeBmp(data, &reason);
    }
  }
  if (!picture) LogDebug("Picture \"" + EscapedText(path.string()) + "\" does not load: " + reason);
  return picture;
}

namespace {

std::vector<std::uint8_t> BmpHeaders(int width, int height, int bits, std::uint32_t colours) {
  const std::uint32_t pixelOffset = kFileHeaderBytes + kMinInfoHeaderBytes + colours * 4;
  const auto imageBytes = static_cast<std::uint32_t>(Stride(width, bits) * height);
  std::vector<std::uint8_t> out;
  out.reserve(pixelOffset + imageBytes);
  out.push_back('B');
  out.push_back('M');
  PutU32(out, pixelOffset + imageBytes);
  PutU32(out, 0);  // reserved
  PutU32(out, pixelOffset);
  PutU32(out, kMinInfoHeaderBytes);
  PutU32(out, static_cast<std::uint32_t>(width));
  PutU32(out, static_cast<std::uint32_t>(height));  // positive: rows bottom-up
  PutU16(out, 1);
  PutU16(out, static_cast<std::uint32_t>(bits));
  PutU32(out, 0);  // no compression
  PutU32(out, imageBytes);
  PutU32(out, 2835);  // 72 pixels per inch, as pixels per metre
  PutU32(out, 2835);
  PutU32(out, colours);
  PutU32(out, colours);
  return out;
}

template <typename PutRow>
void PutRows(std::vector<std::uint8_t>& out, int width, int height, int bits, PutRow putRow) {
  const std::size_t padding = Stride(width, bits) - static_cast<std::size_t>(width) * bits / 8;
  for (int y = height - 1; y >= 0; --y) {
    putRow(y);
    out.insert(out.end(), padding, 0);
  }
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp8(const GreyView& image, const Palette& palette) {
  if (image.IsEmpty()) return {};
  std::vector<std::uint8_t> out = BmpHeaders(image.width, image.height, 8, 256);
  for (const Rgb& c : palette) {
    out.insert(out.end(), {c.b, c.g, c.r, 0});
  }
  PutRows(out, image.width, image.height, 8, [&](int y) {
    const std::uint8_t* row = image.pixels + static_cast<std::size_t>(y) * image.stride;
    out.insert(out.end(), row, row + image.width);
  });
  return out;
}

std::vector<std::uint8_t> EncodeBmp24(const Picture& picture) {
  if (picture.width <= 0 || picture.height <= 0) return {};
  std::vector<std::uint8_t> out = BmpHeaders(picture.width, picture.height, 24, 0);
  PutRows(out, picture.width, picture.height, 24, [&](int y) {
    for (int x = 0; x < picture.width; ++x) {
      const Rgb c = picture.At(x, y);
      out.insert(out.end(), {c.b, c.g, c.r});
    }
  });
  return out;
}

const Picture* PictureCache::Get(const std::filesystem::path& path) {
  auto found = pictures_.find(path);
  if (found == pictures_.end()) found = pictures_.emplace(path, LoadBmpFile(path)).first;
  return found->second ? &*found->second : nullptr;
}

}  // namespace sarn::platform::window
