// Streams laid out differently from ours, as other conforming encoders may write them, decode to the same image.
#include <gtest/gtest.h>

#include <cmath>

#include "EncoderCore.h"
#include "StreamSegments.h"
#include "TestImages.h"
#include "nbis/wsq.h"

namespace sarn::wsq {
namespace {

using test::Segment;

constexpr std::uint8_t kSoi = 0xA0, kEoi = 0xA1, kSof = 0xA2, kSob = 0xA3, kDtt = 0xA4, kDqt = 0xA5, kDht = 0xA6,
                       kCom = 0xA8;

class WsqGrammar : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    image_ = test::RidgeImage(120, 100);
    plain_ = Encode({});
    decodedPlain_ = Decode(plain_);
  }

  static std::vector<std::uint8_t> Encode(const EncodeOptions& options, int ppi = 500) {
    const auto result = EncodeWsq(image_.pixels, image_.width, image_.height, ppi, options, 1u << 24);
    EXPECT_EQ(result.code, kWsqOk);
    return result.bytes;
  }

  static DecodedImage Decode(const std::vector<std::uint8_t>& stream) {
    const auto result = DecodeWsq(stream, kDefaultMaxPixels);
    EXPECT_EQ(result.code, kWsqOk);
    return result.image;
  }

  static void ExpectSameImage(const std::vector<Segment>& segments, int ppi = 500) {
    const DecodedImage decoded = Decode(test::JoinSegments(segments));
    EXPECT_EQ(decoded.pixels, decodedPlain_.pixels);
    EXPECT_EQ(decoded.ppi, ppi);
  }

  static std::vector<Segment> Plain() { return test::SplitSegments(plain_); }

  static std::vector<Segment> Take(std::vector<Segment>& segments, std::uint8_t marker) {
    std::vector<Segment> taken;
    std::vector<Segment> kept;
    for (auto& s : segments) (s.marker == marker ? taken : kept).push_back(s);
    segments = kept;
    return taken;
  }

  static std::size_t IndexOf(const std::vector<Segment>& segments, std::uint8_t marker) {
    for (std::size_t i = 0; i < segments.size(); ++i) {
      if (segments[i].marker == marker) return i;
    }
    return segments.size();
  }

  static inline test::TestImage image_;
  static inline std::vector<std::uint8_t> plain_;
  static inline DecodedImage decodedPlain_;
};

TEST_F(WsqGrammar, TablesReorderedAndPlacedBetweenFrameAndFirstBlock) {
  auto segments = Plain();
  const auto dtt = Take(segments, kDtt);
  const auto dqt = Take(segments, kDqt);
  const std::size_t afterFrame = IndexOf(segments, kSof) + 1;
  segments.insert(segments.begin() + static_cast<std::ptrdiff_t>(afterFrame), dtt[0]);
  segments.insert(segments.begin() + static_cast<std::ptrdiff_t>(afterFrame), dqt[0]);
  ExpectSameImage(segments);
}

TEST_F(WsqGrammar, BothHuffmanTablesInOneSegmentAndInTwoBeforeTheFirstBlock) {
  auto segments = Plain();
  const auto tables = Take(segments, kDht);
  ASSERT_EQ(tables.size(), 2u);
  auto twoSegments = segments;
  const std::size_t firstBlock = IndexOf(segments, kSob);
  twoSegments.insert(twoSegments.begin() + static_cast<std::ptrdiff_t>(firstBlock), tables.begin(), tables.end());
  ExpectSameImage(twoSegments);

  auto payload = tables[1].Payload();
  const auto first = tables[0].Payload();
  payload.insert(payload.end(), first.begin(), first.end());
  segments.insert(segments.begin() + static_cast<std::ptrdiff_t>(firstBlock), test::MakeSegment(kDht, payload));
  ExpectSameImage(segments);
}

TEST_F(WsqGrammar, TableRedefinedBetweenBlocks) {
  auto segments = Plain();
  for (auto& s : segments) {
    if (s.marker == kSob) s.bytes[4] = 0;
    if (s.marker == kDht) s.bytes[4] = 0;
  }
  ExpectSameImage(segments);
}

TEST_F(WsqGrammar, CommentsAtEveryPlace) {
  std::vector<Segment> segments;
  for (const auto& s : Plain()) {
    if (s.marker != kSoi) segments.push_back(test::MakeComment("a comment before " + std::to_string(s.marker)));
    segments.push_back(s);
  }
  segments.insert(segments.begin() + 1, test::MakeComment("NIST_COM 2\nPPI 300"));  // the first NISTCOM counts
  ExpectSameImage(segments, 300);
}

TEST_F(WsqGrammar, RestartIntervalsOneAndSeven) {
  for (const unsigned interval : {1u, 7u}) {
    EncodeOptions options;
    options.restartInterval = interval;
    const auto stream = Encode(options);
    EXPECT_GT(stream.size(), plain_.size());
    EXPECT_EQ(Decode(stream).pixels, decodedPlain_.pixels) << interval;
  }
}

TEST_F(WsqGrammar, NoNistCommentGivesUnknownResolutionAndPpi1000IsRead) {
  auto segments = Plain();
  segments.erase(segments.begin() + 1);
  ExpectSameImage(segments, -1);
  EXPECT_EQ(Decode(Encode({}, 1000)).ppi, 1000);
}

TEST_F(WsqGrammar, NistCommentsWithoutAReadablePpiStillDecode) {
  for (const std::string text : {"NIST_COM 1\nPIX_WIDTH 120", "NIST_COM 2\nPPI abc", "NIST_COM 2\nPPI 99999999999",
                                 "NIST_COM 2\nPPI 12x"}) {
    auto segments = Plain();
    segments[1] = test::MakeComment(text);
    ExpectSameImage(segments, -1);
  }
}

// Fine quantisation of every subband, so that the filters are what limits the error.
QuantisationTable FineQuantisation() {
  QuantisationTable table;
  table.binCentre = kBinCentreStored;
  for (int k = 0; k < kSubbandCount; ++k) {
    table.binWidth[k] = ScaledNumber{2, 5};  // 0.05
    table.zeroBin[k] = ScaledNumber{2, 6};
  }
  return table;
}

TEST_F(WsqGrammar, OtherOddAndEvenFilterPairsFromTheTransformTable) {
  const double s = std::sqrt(2.0);
  const double h = 1.0 / s;
  const std::pair<const char*, TransformTable> pairs[] = {
      {"9/7", StandardTransformTable()},
      {"5/3", MakeTransformTable({-s / 8, s / 4, 3 * s / 4, s / 4, -s / 8}, {-s / 4, s / 2, -s / 4})},
      {"2/6", MakeTransformTable({h, h}, {h / 8, h / 8, -h, h, -h / 8, -h / 8})},
  };
  for (const auto& [name, transform] : pairs) {
    const auto result = EncodeWithTables(image_.pixels, image_.width, image_.height, 500, {}, 1u << 24,
                                         EncoderTables{transform, FineQuantisation()});
    ASSERT_EQ(result.code, kWsqOk) << name;
    const DecodedImage decoded = Decode(result.bytes);
    int worst = 0;
    for (std::size_t i = 0; i < decoded.pixels.size(); ++i) {
      worst = std::max(worst, std::abs(int(decoded.pixels[i]) - int(image_.pixels[i])));
    }
    EXPECT_LE(worst, 1) << name;
    EXPECT_EQ(test::SplitSegments(result.bytes)[3].bytes[4], transform.lowLength) << name;
  }
}

}  // namespace
}  // namespace sarn::wsq
