// Malformed, truncated and oversized streams give their codes; the C entry points leave no output behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "StreamSegments.h"
#include "TestImages.h"
#include "nbis/wsq.h"

namespace sarn::wsq {
namespace {

using test::Segment;
using Segments = std::vector<Segment>;

constexpr std::uint8_t kSof = 0xA2, kSob = 0xA3, kDtt = 0xA4, kDqt = 0xA5, kDht = 0xA6;

class WsqBadInput : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const auto image = test::RidgeImage(64, 48);
    valid_ = EncodeWsq(image.pixels, 64, 48, 500, {}, 1u << 24).bytes;
    EncodeOptions restarts;
    restarts.restartInterval = 7;
    withRestarts_ = EncodeWsq(image.pixels, 64, 48, 500, restarts, 1u << 24).bytes;
  }

  static int Code(const std::vector<std::uint8_t>& stream, std::size_t maxPixels = kDefaultMaxPixels) {
    const auto result = DecodeWsq(stream, maxPixels);
    if (result.code != kWsqOk) {
      EXPECT_TRUE(result.image.pixels.empty());
    }
    return result.code;
  }

  static Segments Plain() { return test::SplitSegments(valid_); }

  static Segment& First(Segments& segments, std::uint8_t marker) {
    for (auto& s : segments) {
      if (s.marker == marker) return s;
    }
    ADD_FAILURE() << "no segment " << int(marker);
    return segments.front();
  }

  static void Erase(Segments& segments, std::uint8_t marker) {
    std::erase_if(segments, [&](const Segment& s) { return s.marker == marker; });
  }

  static inline std::vector<std::uint8_t> valid_;
  static inline std::vector<std::uint8_t> withRestarts_;
};

TEST_F(WsqBadInput, EveryPrefixOfAValidStreamIsMalformed) {
  ASSERT_EQ(Code(valid_), kWsqOk);
  for (std::size_t length = 0; length < valid_.size(); ++length) {
    ASSERT_EQ(Code(std::vector<std::uint8_t>(valid_.begin(), valid_.begin() + length)), kWsqMalformed) << length;
  }
  for (std::size_t length = 0; length < withRestarts_.size(); length += 3) {
    ASSERT_EQ(Code(std::vector<std::uint8_t>(withRestarts_.begin(), withRestarts_.begin() + length)), kWsqMalformed)
        << length;
  }
}

struct EditCase {
  const char* name;
  std::function<void(Segments&)> edit;
  int code;
};

TEST_F(WsqBadInput, EditedSegmentsGiveTheirCodes) {
  const EditCase cases[] = {
      {"no start of image", [](Segments& s) { s.erase(s.begin()); }, kWsqMalformed},
      {"length below minimum", [](Segments& s) { s[1].bytes[2] = 0; s[1].bytes[3] = 1; }, kWsqMalformed},
      {"length past the end", [](Segments& s) { s[1].bytes[2] = 0xFF; s[1].bytes[3] = 0xFF; }, kWsqMalformed},
      {"unknown marker", [](Segments& s) { s.insert(s.begin() + 1, test::MakeSegment(0xA9, {1, 2})); }, kWsqMalformed},
      {"restart marker outside a block", [](Segments& s) { s.insert(s.begin() + 1, Segment{0xB0, {0xFF, 0xB0}}); },
       kWsqMalformed},
      {"second frame header", [](Segments& s) { s.insert(s.end() - 1, First(s, kSof)); }, kWsqMalformed},
      {"block before the transform table", [](Segments& s) { Erase(s, kDtt); }, kWsqMalformed},
      {"block before the quantisation table", [](Segments& s) { Erase(s, kDqt); }, kWsqMalformed},
      {"block before the frame header", [](Segments& s) { Erase(s, kSof); }, kWsqMalformed},
      {"no end of image", [](Segments& s) { s.pop_back(); }, kWsqMalformed},
      {"only two blocks", [](Segments& s) { s.erase(s.end() - 2); }, kWsqMalformed},
      {"a fourth block", [](Segments& s) { s.insert(s.end() - 1, s[s.size() - 2]); }, kWsqMalformed},
      {"table id 8", [](Segments& s) { First(s, kDht).bytes[4] = 8; }, kWsqMalformed},
      {"block names an undefined table", [](Segments& s) { First(s, kSob).bytes[4] = 5; }, kWsqMalformed},
      {"block names table 8", [](Segments& s) { First(s, kSob).bytes[4] = 8; }, kWsqMalformed},
      {"counts over-fill the code space",
       [](Segments& s) {
         std::vector<std::uint8_t> payload(17, 0);
         payload[1] = 3;  // three codes of one bit
         payload.insert(payload.end(), {1, 2, 3});
         s.insert(s.begin() + 1, test::MakeSegment(kDht, payload));
       },
       kWsqMalformed},
      {"more than 256 values",
       [](Segments& s) {
         std::vector<std::uint8_t> payload(17, 0);
         payload[16] = 255;
         payload[15] = 2;
         payload.resize(17 + 257, 7);
         s.insert(s.begin() + 1, test::MakeSegment(kDht, payload));
       },
       kWsqMalformed},
      {"filter of length 0", [](Segments& s) { First(s, kDtt).bytes[4] = 0; }, kWsqMalformed},
      {"filters of different parity", [](Segments& s) { First(s, kDtt).bytes[5] = 8; }, kWsqMalformed},
      {"filter over 32 taps",
       [](Segments& s) {
         std::vector<std::uint8_t> payload = {33, 31};
         payload.resize(2 + 6 * (17 + 16), 0);
         First(s, kDtt) = test::MakeSegment(kDtt, payload);
       },
       kWsqUnsupported},
      {"width 0", [](Segments& s) { First(s, kSof).bytes[8] = 0; First(s, kSof).bytes[9] = 0; }, kWsqMalformed},
      {"height 0", [](Segments& s) { First(s, kSof).bytes[6] = 0; First(s, kSof).bytes[7] = 0; }, kWsqMalformed},
      {"width under 32", [](Segments& s) { First(s, kSof).bytes[8] = 0; First(s, kSof).bytes[9] = 31; }, kWsqUnsupported},
      {"entropy data cut in the middle",
       [](Segments& s) {
         auto& block = First(s, kSob);
         block.bytes.resize(5 + (block.bytes.size() - 5) / 2);
       },
       kWsqMalformed},
      {"more data than coded coefficients",
       [](Segments& s) {
         auto& dqt = First(s, kDqt);  // drop the last coded subband of the first block
         for (int k = 18; k >= 0; --k) {
           const std::size_t at = 4 + 3 + 6 * static_cast<std::size_t>(k);
           if (dqt.bytes[at + 1] != 0 || dqt.bytes[at + 2] != 0) {
             dqt.bytes[at + 1] = dqt.bytes[at + 2] = 0;
             break;
           }
         }
       },
       kWsqMalformed},
  };
  for (const auto& c : cases) {
    Segments segments = Plain();
    c.edit(segments);
    EXPECT_EQ(Code(test::JoinSegments(segments)), c.code) << c.name;
  }
}

TEST_F(WsqBadInput, EmptyInputIsMalformed) { EXPECT_EQ(Code({}), kWsqMalformed); }

TEST_F(WsqBadInput, MorePixelsThanAllowedIsUnsupported) {
  EXPECT_EQ(Code(valid_, 64 * 48), kWsqOk);
  EXPECT_EQ(Code(valid_, 64 * 48 - 1), kWsqUnsupported);
}

TEST_F(WsqBadInput, RestartMarkerOutOfSequence) {
  ASSERT_EQ(Code(withRestarts_), kWsqOk);
  auto stream = withRestarts_;
  for (std::size_t i = 0; i + 1 < stream.size(); ++i) {
    if (stream[i] == 0xFF && stream[i + 1] == 0xB0) {
      stream[i + 1] = 0xB1;
      break;
    }
  }
  EXPECT_EQ(Code(stream), kWsqMalformed);
}

TEST_F(WsqBadInput, SingleByteCorruptionsGiveACodeOrAnImage) {
  for (std::size_t i = 0; i < valid_.size(); ++i) {
    for (const std::uint8_t flip : {0x01, 0x80, 0xFF}) {
      auto stream = valid_;
      stream[i] ^= flip;
      const auto result = DecodeWsq(stream, kDefaultMaxPixels);
      if (result.code == kWsqOk) {
        ASSERT_EQ(result.image.pixels.size(), static_cast<std::size_t>(result.image.width) * result.image.height);
      } else {
        ASSERT_TRUE(result.code == kWsqMalformed || result.code == kWsqUnsupported) << i << " " << result.code;
      }
    }
  }
}

TEST(WsqCEntryPoints, EncodeAndDecodeThroughTheClassicSignatures) {
  auto image = test::RidgeImage(96, 64);
  unsigned char* stream = nullptr;
  int length = 0;
  char comment[] = "NULL";
  ASSERT_EQ(wsq_encode_mem(&stream, &length, 0.75f, image.pixels.data(), 96, 64, 8, 500, comment), 0);
  ASSERT_NE(stream, nullptr);
  EXPECT_GT(length, 0);
  EXPECT_LE(length, 96 * 64);

  unsigned char* pixels = nullptr;
  int w = 0, h = 0, d = 0, ppi = 0, lossy = 0;
  ASSERT_EQ(wsq_decode_mem(&pixels, &w, &h, &d, &ppi, &lossy, stream, length), 0);
  EXPECT_EQ(w, 96);
  EXPECT_EQ(h, 64);
  EXPECT_EQ(d, 8);
  EXPECT_EQ(ppi, 500);
  EXPECT_EQ(lossy, 1);
  ASSERT_NE(pixels, nullptr);
  std::free(pixels);

  pixels = reinterpret_cast<unsigned char*>(&w);  // must come back cleared
  w = h = d = ppi = lossy = 9;
  EXPECT_EQ(wsq_decode_mem(&pixels, &w, &h, &d, &ppi, &lossy, stream, length - 1), kWsqMalformed);
  EXPECT_EQ(pixels, nullptr);
  EXPECT_EQ(w + h + d + ppi + lossy, 0);
  EXPECT_EQ(wsq_decode_mem(&pixels, &w, &h, &d, &ppi, &lossy, stream, -1), kWsqBadArgument);
  EXPECT_EQ(wsq_decode_mem(&pixels, &w, &h, &d, &ppi, &lossy, nullptr, 10), kWsqBadArgument);
  EXPECT_EQ(wsq_decode_mem(nullptr, &w, &h, &d, &ppi, &lossy, stream, length), kWsqBadArgument);
  std::free(stream);
}

TEST(WsqCEntryPoints, EncoderRefusesBadArgumentsAndLeavesNoOutput) {
  auto image = test::RidgeImage(64, 64);
  unsigned char* stream = reinterpret_cast<unsigned char*>(&image);
  int length = 5;
  EXPECT_EQ(wsq_encode_mem(&stream, &length, 0.75f, image.pixels.data(), 64, 64, 16, 500, nullptr), kWsqBadArgument);
  EXPECT_EQ(stream, nullptr);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(wsq_encode_mem(&stream, &length, 0.75f, nullptr, 64, 64, 8, 500, nullptr), kWsqBadArgument);
  EXPECT_EQ(wsq_encode_mem(&stream, &length, 0.75f, image.pixels.data(), 20, 64, 8, 500, nullptr), kWsqBadArgument);
  EXPECT_EQ(wsq_encode_mem(&stream, &length, 9.0f, image.pixels.data(), 64, 64, 8, 500, nullptr), kWsqBadArgument);
  EXPECT_EQ(wsq_encode_mem(nullptr, &length, 0.75f, image.pixels.data(), 64, 64, 8, 500, nullptr), kWsqBadArgument);
  // Noise at 8 bits a pixel cannot fit in width x height bytes.
  auto noise = test::RandomImage(64, 64);
  EXPECT_EQ(wsq_encode_mem(&stream, &length, 8.0f, noise.pixels.data(), 64, 64, 8, 500, nullptr), kWsqOverCapacity);
  EXPECT_EQ(stream, nullptr);
  EXPECT_EQ(length, 0);
}

}  // namespace
}  // namespace sarn::wsq
