// The encoder's stream checked field by field against the format's segment layouts.
#include <gtest/gtest.h>

#include <string>

#include "Huffman.h"
#include "StreamSegments.h"
#include "TestImages.h"
#include "nbis/wsq.h"

namespace sarn::wsq {
namespace {

using test::Segment;

class WsqStructure : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    image_ = test::RidgeImage(300, 280);
    const EncodeResult result = EncodeWsq(image_.pixels, 300, 280, 500, EncodeOptions{}, 1u << 24);
    ASSERT_EQ(result.code, kWsqOk);
    stream_ = result.bytes;
    segments_ = test::SplitSegments(stream_);
  }

  const Segment& Nth(std::uint8_t marker, int n = 0) {
    for (const Segment& s : segments_) {
      if (s.marker == marker && n-- == 0) return s;
    }
    ADD_FAILURE() << "no segment " << int(marker);
    return segments_.front();
  }

  static unsigned Word(const std::vector<std::uint8_t>& b, std::size_t at) { return (b[at] << 8) | b[at + 1]; }

  static inline test::TestImage image_;
  static inline std::vector<std::uint8_t> stream_;
  static inline std::vector<Segment> segments_;
};

TEST_F(WsqStructure, SegmentsComeInTheFixedOrder) {
  const std::vector<std::uint8_t> expected = {0xA0, 0xA8, 0xA8, 0xA4, 0xA5, 0xA2,
                                              0xA6, 0xA3, 0xA6, 0xA3, 0xA3, 0xA1};
  EXPECT_EQ(test::Markers(segments_), expected);
  EXPECT_EQ(test::JoinSegments(segments_), stream_);
}

TEST_F(WsqStructure, NistCommentAndTheCallersCommentAreWrittenAsText) {
  const auto nist = Nth(0xA8, 0).Payload();
  EXPECT_EQ(std::string(nist.begin(), nist.end()),
            "NIST_COM 9\nPIX_WIDTH 300\nPIX_HEIGHT 280\nPIX_DEPTH 8\nPPI 500\nLOSSY 1\nCOLORSPACE GRAY\n"
            "COMPRESSION WSQ\nWSQ_BITRATE 0.750000");
  const auto comment = Nth(0xA8, 1).Payload();
  EXPECT_EQ(std::string(comment.begin(), comment.end()), "NULL");
}

TEST_F(WsqStructure, TransformTableHoldsTheHalvesOfThe97Pair) {
  const std::vector<std::uint8_t> expected = {
      0xFF, 0xA4, 0x00, 0x3A, 0x09, 0x07,
      0x00, 0x09, 0x32, 0xD3, 0x26, 0x37,  // lowpass centre 0.852698679
      0x00, 0x0A, 0xE0, 0xF3, 0x1B, 0x0C,  //  0.3774028556
      0x01, 0x0A, 0x41, 0xEF, 0xF1, 0xCC,  // -0.1106244044
      0x01, 0x0B, 0x8E, 0x27, 0x65, 0x46,  // -0.02384946502
      0x00, 0x0B, 0xE1, 0x79, 0xA4, 0x6F,  //  0.03782845551
      0x00, 0x09, 0x2E, 0xFF, 0x55, 0xF0,  // highpass centre 0.788485616
      0x01, 0x0A, 0xF9, 0x33, 0xD1, 0x6C,  // -0.4180922732
      0x01, 0x0B, 0xF2, 0x87, 0x1F, 0xC1,  // -0.04068941761
      0x00, 0x0A, 0x26, 0x77, 0xDA, 0x1A,  //  0.0645388826
  };
  EXPECT_EQ(Nth(0xA4).bytes, expected);
}

TEST_F(WsqStructure, FrameHeaderDescribesTheImage) {
  const auto& sof = Nth(0xA2).bytes;
  ASSERT_EQ(sof.size(), 19u);
  EXPECT_EQ(Word(sof, 2), 17u);
  EXPECT_EQ(sof[4], 0);    // black
  EXPECT_EQ(sof[5], 255);  // white
  EXPECT_EQ(Word(sof, 6), 280u);
  EXPECT_EQ(Word(sof, 8), 300u);
  double sum = 0;
  for (const auto p : image_.pixels) sum += p;
  const double mean = sum / image_.pixels.size();
  double shift = Word(sof, 11);
  for (int i = 0; i < sof[10]; ++i) shift /= 10;
  EXPECT_NEAR(shift, mean, 0.006);
  EXPECT_GT(Word(sof, 11), 6553u);  // the largest exponent that fits 16 bits
  double scale = Word(sof, 14);
  for (int i = 0; i < sof[13]; ++i) scale /= 10;
  EXPECT_GT(scale, 0.5);
  EXPECT_LE(scale, 2.0);
  EXPECT_EQ(sof[16], 2);  // encoder number
  EXPECT_EQ(Word(sof, 17), 0u);
}

TEST_F(WsqStructure, QuantisationTableHasTheBinCentreAndZeroBinsOfOnePointTwoBinWidths) {
  const auto dqt = Nth(0xA5).Payload();
  ASSERT_EQ(dqt.size(), 387u);
  EXPECT_EQ(dqt[0], 2);
  EXPECT_EQ(Word(dqt, 1), 44u);
  int coded = 0;
  for (int k = 0; k < 64; ++k) {
    const std::size_t at = 3 + 6 * static_cast<std::size_t>(k);
    double q = Word(dqt, at + 1);
    for (int i = 0; i < dqt[at]; ++i) q /= 10;
    double z = Word(dqt, at + 4);
    for (int i = 0; i < dqt[at + 3]; ++i) z /= 10;
    if (k >= 60) {
      EXPECT_EQ(q, 0.0) << k;
    }
    if (q == 0.0) {
      EXPECT_EQ(z, 0.0) << k;
      continue;
    }
    ++coded;
    EXPECT_NEAR(z / q, 1.2, 1e-4) << k;
  }
  EXPECT_GT(coded, 40);
}

HuffmanTable ParseTable(const std::vector<std::uint8_t>& payload, int& id) {
  HuffmanTable table;
  id = payload.at(0);
  std::size_t total = 0;
  for (int i = 0; i < 16; ++i) total += table.counts[i] = payload.at(1 + i);
  EXPECT_EQ(payload.size(), 17 + total);
  table.symbols.assign(payload.begin() + 17, payload.end());
  return table;
}

TEST_F(WsqStructure, HuffmanTablesAreValidAndNoCodeIsAllOnes) {
  for (int n = 0; n < 2; ++n) {
    int id = -1;
    const HuffmanTable table = ParseTable(Nth(0xA6, n).Payload(), id);
    EXPECT_EQ(id, n);
    const auto codes = EncoderCodes(table);
    ASSERT_TRUE(codes.has_value());
    for (const std::uint8_t symbol : table.symbols) {
      const CodeWord code = (*codes)[symbol];
      ASSERT_GE(code.length, 1);
      ASSERT_LE(code.length, 16);
      EXPECT_NE(code.bits, (1u << code.length) - 1u) << "symbol " << int(symbol);
    }
  }
}

TEST_F(WsqStructure, BlocksNameTables011) {
  EXPECT_EQ(Nth(0xA3, 0).bytes[4], 0);
  EXPECT_EQ(Nth(0xA3, 1).bytes[4], 1);
  EXPECT_EQ(Nth(0xA3, 2).bytes[4], 1);
  for (int n = 0; n < 3; ++n) EXPECT_EQ(Word(Nth(0xA3, n).bytes, 2), 3u);
}

TEST(WsqEncoderOutput, ConstantImageWritesEmptyBlocksAndTablesWithOneCode) {
  const auto image = test::ConstantImage(64, 40, 77);
  const auto result = EncodeWsq(image.pixels, 64, 40, 500, {}, 1u << 24);
  ASSERT_EQ(result.code, kWsqOk);
  int tables = 0;
  for (const Segment& s : test::SplitSegments(result.bytes)) {
    if (s.marker == 0xA3) {
      EXPECT_EQ(s.bytes.size(), 5u);  // header only
    }
    if (s.marker != 0xA6) continue;
    ++tables;
    int id = -1;
    const HuffmanTable table = ParseTable(s.Payload(), id);
    EXPECT_GE(table.symbols.size(), 1u);
  }
  EXPECT_EQ(tables, 2);
}

TEST(WsqEncoderOutput, SameInputGivesTheSameBytes) {
  const auto image = test::RidgeImage(200, 220);
  const auto a = EncodeWsq(image.pixels, 200, 220, 500, {}, 1u << 24);
  const auto b = EncodeWsq(image.pixels, 200, 220, 500, {}, 1u << 24);
  ASSERT_EQ(a.code, kWsqOk);
  EXPECT_EQ(a.bytes, b.bytes);
}

TEST(WsqEncoderOutput, CapacityOfExactlyTheStreamSucceedsAndOneByteLessFails) {
  const auto image = test::RidgeImage(128, 128);
  const auto full = EncodeWsq(image.pixels, 128, 128, 500, {}, 1u << 24);
  ASSERT_EQ(full.code, kWsqOk);
  const auto exact = EncodeWsq(image.pixels, 128, 128, 500, {}, full.bytes.size());
  EXPECT_EQ(exact.code, kWsqOk);
  EXPECT_EQ(exact.bytes, full.bytes);
  const auto shorter = EncodeWsq(image.pixels, 128, 128, 500, {}, full.bytes.size() - 1);
  EXPECT_EQ(shorter.code, kWsqOverCapacity);
  EXPECT_TRUE(shorter.bytes.empty());
}

TEST(WsqEncoderOutput, NoCommentAndUnknownResolution) {
  const auto image = test::RidgeImage(64, 64);
  EncodeOptions options;
  options.comment.reset();
  const auto result = EncodeWsq(image.pixels, 64, 64, 0, options, 1u << 24);
  ASSERT_EQ(result.code, kWsqOk);
  const auto segments = test::SplitSegments(result.bytes);
  EXPECT_EQ(segments[2].marker, 0xA4);
  const auto nist = segments[1].Payload();
  EXPECT_NE(std::string(nist.begin(), nist.end()).find("\nPPI -1\n"), std::string::npos);
  EXPECT_EQ(DecodeWsq(result.bytes, kDefaultMaxPixels).image.ppi, -1);
}

struct BadEncodeCase {
  const char* name;
  int width;
  int height;
  double rate;
  std::size_t commentBytes;
};

TEST(WsqEncoderOutput, OutOfRangeArgumentsAreRefused) {
  const BadEncodeCase cases[] = {
      {"narrow", 31, 64, 0.75, 4}, {"short", 64, 31, 0.75, 4},      {"zero rate", 64, 64, 0.0, 4},
      {"rate over 8", 64, 64, 8.01, 4}, {"negative rate", 64, 64, -1, 4}, {"long comment", 64, 64, 0.75, 65534},
  };
  const std::vector<std::uint8_t> pixels(64 * 64, 100);
  for (const auto& c : cases) {
    EncodeOptions options;
    options.bitRate = c.rate;
    options.comment = std::string(c.commentBytes, 'x');
    const auto result = EncodeWsq(pixels, c.width, c.height, 500, options, 1u << 24);
    EXPECT_EQ(result.code, kWsqBadArgument) << c.name;
    EXPECT_TRUE(result.bytes.empty()) << c.name;
  }
  EncodeOptions longest;
  longest.comment = std::string(65533, 'x');
  EXPECT_EQ(EncodeWsq(pixels, 64, 64, 500, longest, 1u << 24).code, kWsqOk);
  EXPECT_EQ(EncodeWsq(std::span(pixels).first(100), 64, 64, 500, {}, 1u << 24).code, kWsqBadArgument);
}

}  // namespace
}  // namespace sarn::wsq
