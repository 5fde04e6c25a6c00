// The encoder: normalise, transform, allocate bits, quantise, build the Huffman tables, write the stream.
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "BitAllocation.h"
#include "BitWriter.h"
#include "Constants.h"
#include "EncoderCore.h"
#include "Kernels.h"
#include "Filters.h"
#include "NistComment.h"
#include "SegmentWriter.h"
#include "SubbandLayout.h"
#include "Symbols.h"
#include "Transform.h"
#include "nbis/wsq.h"

namespace sarn::wsq {
namespace {

constexpr std::uint32_t kMaxStored16 = 0xFFFF;
constexpr double kMaxBitRate = 8.0;

struct Normalisation {
  ScaledNumber shift;
  ScaledNumber scale;
};

// Shifts and scales with the mean and spread as stored (rounded to their fields), so the decoder undoes exactly
// what was applied.
Normalisation Normalise(std::span<const std::uint8_t> pixels, std::vector<double>& image) {
  double sum = 0.0;
  std::uint8_t low = 255;
  std::uint8_t high = 0;
  for (const std::uint8_t p : pixels) {
    sum += p;
    low = std::min(low, p);
    high = std::max(high, p);
  }
  Normalisation n;
  n.shift = *ToScaled(sum / static_cast<double>(pixels.size()), kMaxStored16);
  const double mean = n.shift.Value();
  double spread = std::max(high - mean, mean - low) / kNormalisationSpan;
  if (!(spread > 0.0)) spread = 1.0;
  n.scale = ToScaled(spread, kMaxStored16).value_or(ScaledNumber{0, 1});
  if (n.scale.mantissa == 0) n.scale = ScaledNumber{0, 1};
  const double scale = n.scale.Value();
  image.resize(pixels.size());
  ChosenKernels().normalise(pixels.data(), pixels.size(), mean, scale, image.data());
  return n;
}

// Quantised indices of the coded subbands of one block, subband by subband, row by row.
bool QuantiseBlock(const std::vector<double>& coefficients, int width, const SubbandLayout& layout,
                   const QuantisationTable& table, int block, std::vector<std::int32_t>& indices) {
  std::size_t count = 0;
  for (int k = kBlockFirstSubband[block]; k < kBlockFirstSubband[block + 1]; ++k) {
    const Rect& band = layout.subbands[k];
    if (table.binWidth[k].mantissa != 0) count += static_cast<std::size_t>(band.width) * band.height;
  }
  indices.resize(count);
  const QuantiseFn quantise = ChosenKernels().quantise;
  std::int32_t* out = indices.data();
  for (int k = kBlockFirstSubband[block]; k < kBlockFirstSubband[block + 1]; ++k) {
    if (table.binWidth[k].mantissa == 0) continue;
    const double q = table.binWidth[k].Value();
    const double z = table.zeroBin[k].Value();
    const Rect& band = layout.subbands[k];
    for (int y = band.y; y < band.y + band.height; ++y) {
      const double* row = coefficients.data() + static_cast<std::ptrdiff_t>(y) * width + band.x;
      if (!quantise(row, band.width, q, z, kMaxEscapedMagnitude, out)) return false;
      out += band.width;
    }
  }
  return true;
}

void WriteBlock(ByteSink& sink, int tableId, std::span<const CodedSymbol> symbols,
                const std::array<CodeWord, 256>& codes, unsigned restartInterval) {
  WriteBlockHeader(sink, tableId);
  BitWriter bits(sink.Bytes());
  unsigned sinceRestart = 0;
  unsigned restarts = 0;
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    if (restartInterval > 0 && sinceRestart == restartInterval) {
      bits.PadToByte();
      sink.Marker(static_cast<std::uint8_t>(kMarkerRst0 + restarts % 8));
      ++restarts;
      sinceRestart = 0;
    }
    const CodedSymbol& s = symbols[i];
    bits.Put(codes[s.symbol].bits, codes[s.symbol].length);
    if (s.extraBits > 0) bits.Put(s.extra, s.extraBits);
    ++sinceRestart;
  }
  bits.PadToByte();
}

int CheckArguments(std::span<const std::uint8_t> pixels, int width, int height, const EncodeOptions& options) {
  if (width < kMinSide || height < kMinSide || width > kMaxSide || height > kMaxSide) return kWsqBadArgument;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (count > kDefaultMaxPixels || pixels.size() < count) return kWsqBadArgument;
  if (!(options.bitRate > 0.0 && options.bitRate <= kMaxBitRate)) return kWsqBadArgument;
  if (options.comment && options.comment->size() > static_cast<std::size_t>(kMaxSegmentPayload)) {
    return kWsqBadArgument;
  }
  if (options.restartInterval > std::numeric_limits<std::uint16_t>::max()) return kWsqBadArgument;
  return kWsqOk;
}

EncodeResult Encode(std::span<const std::uint8_t> pixels, int width, int height, int ppi,
                    const EncodeOptions& options, std::size_t capacity, const EncoderTables& tables) {
  if (const int code = CheckArguments(pixels, width, height, options); code != kWsqOk) return {code, {}};
  pixels = pixels.first(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));

  std::vector<double> image;
  const Normalisation normalisation = Normalise(pixels, image);
  const TransformTable& transformTable = tables.transform;
  const SubbandLayout layout = BuildLayout(width, height);
  ForwardTransform(image, width, layout, ExpandFilters(transformTable));

  const auto quantisation =
      tables.quantisation
          ? tables.quantisation
          : AllocateBits(SubbandVariances(image, width, layout), SubbandPeaks(image, width, layout), options.bitRate);
  if (!quantisation) return {kWsqBadArgument, {}};

  std::array<std::vector<CodedSymbol>, kBlockCount> symbols;
  std::array<SymbolFrequencies, 2> frequencies{};
  for (int block = 0; block < kBlockCount; ++block) {
    std::vector<std::int32_t> indices;
    if (!QuantiseBlock(image, width, layout, *quantisation, block, indices)) return {kWsqBadArgument, {}};
    if (!AppendSymbols(indices, symbols[block])) return {kWsqBadArgument, {}};
    CountSymbols(symbols[block], frequencies[block == 0 ? 0 : 1]);
  }
  const HuffmanTable huffman[2] = {BuildHuffmanTable(frequencies[0]), BuildHuffmanTable(frequencies[1])};
  const auto codes0 = EncoderCodes(huffman[0]);
  const auto codes1 = EncoderCodes(huffman[1]);
  if (!codes0 || !codes1) return {kWsqBadArgument, {}};

  std::vector<std::uint8_t> out;
  ByteSink sink(out);
  sink.Marker(kMarkerSoi);
  WriteComment(sink, MakeNistComment(width, height, ppi, options.bitRate));
  if (options.comment) WriteComment(sink, *options.comment);
  WriteTransformTable(sink, transformTable);
  WriteQuantisationTable(sink, *quantisation);
  if (options.restartInterval > 0) WriteRestartInterval(sink, static_cast<std::uint16_t>(options.restartInterval));
  WriteFrameHeader(sink, FrameHeader{kBlackLevel, kWhiteLevel, static_cast<std::uint16_t>(height),
                                     static_cast<std::uint16_t>(width), normalisation.shift, normalisation.scale,
                                     kEncoderNumber, kSoftwareNumber});
  WriteHuffmanTables(sink, {{0, huffman[0]}});
  WriteBlock(sink, 0, symbols[0], *codes0, options.restartInterval);
  WriteHuffmanTables(sink, {{1, huffman[1]}});
  WriteBlock(sink, 1, symbols[1], *codes1, options.restartInterval);
  WriteBlock(sink, 1, symbols[2], *codes1, options.restartInterval);
  sink.Marker(kMarkerEoi);

  if (out.size() > capacity) return {kWsqOverCapacity, {}};
  return {kWsqOk, std::move(out)};
}

}  // namespace

EncodeResult EncodeWithTables(std::span<const std::uint8_t> pixels, int width, int height, int ppi,
                              const EncodeOptions& options, std::size_t capacity, const EncoderTables& tables) {
  try {
    return Encode(pixels, width, height, ppi, options, capacity, tables);
  } catch (const std::bad_alloc&) {
    return {kWsqNoMemory, {}};
  }
}

EncodeResult EncodeWsq(std::span<const std::uint8_t> pixels, int width, int height, int ppi,
                       const EncodeOptions& options, std::size_t capacity) {
  return EncodeWithTables(pixels, width, height, ppi, options, capacity, EncoderTables{});
}

}  // namespace sarn::wsq
