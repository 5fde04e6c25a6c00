// The decoder: walks the marker segments in stream order, decodes the blocks as they come, then dequantises,
// inverts the transform and maps back to 8-bit pixels.
#include <cmath>
#include <new>
#include <string_view>

#include "BitAllocation.h"
#include "BlockDecoder.h"
#include "Constants.h"
#include "Filters.h"
#include "Kernels.h"
#include "NistComment.h"
#include "Quantiser.h"
#include "SegmentReader.h"
#include "SubbandLayout.h"
#include "Transform.h"
#include "nbis/wsq.h"

namespace sarn::wsq {
namespace {

struct DecoderState {
  std::optional<TransformTable> transform;
  std::optional<QuantisationTable> quantisation;
  std::optional<FrameHeader> frame;
  std::array<std::optional<HuffmanDecoder>, kMaxHuffmanTables> tables;
  bool sawNistComment = false;
  int ppi = -1;
  int blocks = 0;
  SubbandLayout layout;
  std::vector<double> coefficients;
};

class StreamDecoder {
 public:
  StreamDecoder(std::span<const std::uint8_t> stream, std::size_t maxPixels)
      : reader_(stream), maxPixels_(maxPixels) {}

  int Run(DecodedImage& image) {
    std::uint8_t marker = 0;
    if (!NextMarker(marker) || marker != kMarkerSoi) return kWsqMalformed;
    for (;;) {
      if (!NextMarker(marker)) return kWsqMalformed;
      if (marker == kMarkerEoi) return Finish(image);
      if (const int code = Segment(marker); code != kWsqOk) return code;
    }
  }

 private:
  bool NextMarker(std::uint8_t& marker) {
    std::uint8_t byte = 0;
    if (!reader_.Byte(byte) || byte != 0xFF) return false;
    return reader_.Byte(marker);
  }

  int Segment(std::uint8_t marker) {
    std::span<const std::uint8_t> payload;
    if (const int code = ReadSegmentPayload(reader_, payload); code != kWsqOk) return code;
    switch (marker) {
      case kMarkerCom: return Comment(payload);
      case kMarkerDtt: {
        TransformTable table;
        const int code = ParseTransformTable(payload, table);
        if (code == kWsqOk) state_.transform = std::move(table);
        return code;
      }
      case kMarkerDqt: {
        QuantisationTable table;
        const int code = ParseQuantisationTable(payload, table);
        if (code == kWsqOk) state_.quantisation = table;
        return code;
      }
      case kMarkerDht: return ParseHuffmanTables(payload, state_.tables);
      case kMarkerDri: {
        std::uint16_t interval = 0;
        return ParseRestartInterval(payload, interval);
      }
      case kMarkerSof: return Frame(payload);
      case kMarkerSob: return Block(payload);
      default: return kWsqMalformed;
    }
  }

  int Comment(std::span<const std::uint8_t> payload) {
    const std::string_view text(reinterpret_cast<const char*>(payload.data()), payload.size());
    if (!state_.sawNistComment && IsNistComment(text)) {
      state_.sawNistComment = true;
      state_.ppi = NistCommentPpi(text).value_or(-1);
    }
    return kWsqOk;
  }

  int Frame(std::span<const std::uint8_t> payload) {
    if (state_.frame) return kWsqMalformed;
    FrameHeader frame;
    if (const int code = ParseFrameHeader(payload, frame); code != kWsqOk) return code;
    if (frame.width < kMinSide || frame.height < kMinSide) return kWsqUnsupported;
    const std::size_t pixels = static_cast<std::size_t>(frame.width) * frame.height;
    if (pixels > maxPixels_) return kWsqUnsupported;
    state_.frame = frame;
    state_.layout = BuildLayout(frame.width, frame.height);
    state_.coefficients.assign(pixels, 0.0);
    return kWsqOk;
  }

  int Block(std::span<const std::uint8_t> payload) {
    if (!state_.frame || !state_.transform || !state_.quantisation) return kWsqMalformed;
    int tableId = 0;
    if (const int code = ParseBlockHeader(payload, tableId); code != kWsqOk) return code;
    if (!state_.tables[tableId] || state_.blocks >= kBlockCount) return kWsqMalformed;
    const int block = state_.blocks++;
    const QuantisationTable& q = *state_.quantisation;
    std::size_t count = 0;
    for (int k = kBlockFirstSubband[block]; k < kBlockFirstSubband[block + 1]; ++k) {
      const Rect& band = state_.layout.subbands[k];
      if (q.binWidth[k].mantissa != 0) count += static_cast<std::size_t>(band.width) * band.height;
    }
    if (count == 0) return kWsqOk;
    std::vector<std::int32_t> indices;
    std::size_t end = 0;
    if (DecodeBlock(reader_.Data(), reader_.Position(), *state_.tables[tableId], count, indices, end) != kWsqOk) {
      return kWsqMalformed;
    }
    reader_.Seek(end);
    Dequantise(block, indices);
    return kWsqOk;
  }

  void Dequantise(int block, const std::vector<std::int32_t>& indices) {
    const QuantisationTable& q = *state_.quantisation;
    const int width = state_.frame->width;
    const double centre = q.binCentre.Value();
    std::size_t next = 0;
    for (int k = kBlockFirstSubband[block]; k < kBlockFirstSubband[block + 1]; ++k) {
      if (q.binWidth[k].mantissa == 0) continue;
      const double binWidth = q.binWidth[k].Value();
      const double zeroBin = q.zeroBin[k].Value();
      const Rect& band = state_.layout.subbands[k];
      for (int y = band.y; y < band.y + band.height; ++y) {
        double* row = state_.coefficients.data() + static_cast<std::ptrdiff_t>(y) * width;
        for (int x = band.x; x < band.x + band.width; ++x) {
          row[x] = sarn::wsq::Dequantise(indices[next++], binWidth, zeroBin, centre);
        }
      }
    }
  }

  int Finish(DecodedImage& image) {
    if (!state_.frame || state_.blocks != kBlockCount) return kWsqMalformed;
    const FrameHeader& frame = *state_.frame;
    InverseTransform(state_.coefficients, frame.width, state_.layout, ExpandFilters(*state_.transform));
    const double shift = frame.shift.Value();
    const double scale = frame.scale.Value();
    image.width = frame.width;
    image.height = frame.height;
    image.ppi = state_.ppi;
    image.pixels.resize(state_.coefficients.size());
    ChosenKernels().toPixels(state_.coefficients.data(), state_.coefficients.size(), scale, shift,
                             image.pixels.data());
    return kWsqOk;
  }

  ByteReader reader_;
  std::size_t maxPixels_;
  DecoderState state_;
};

}  // namespace

DecodeResult DecodeWsq(std::span<const std::uint8_t> stream, std::size_t maxPixels) {
  try {
    DecodeResult result;
    StreamDecoder decoder(stream, maxPixels);
    result.code = decoder.Run(result.image);
    if (result.code != kWsqOk) result.image = DecodedImage{};
    return result;
  } catch (const std::bad_alloc&) {
    return DecodeResult{kWsqNoMemory, {}};
  }
}

}  // namespace sarn::wsq
