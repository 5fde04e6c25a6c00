// Whole-stream round trips at the kit's rate: size, quality, determinism, and the degenerate images.
#include <gtest/gtest.h>

#include "TestImages.h"
#include "nbis/wsq.h"

namespace sarn::wsq {
namespace {

using test::TestImage;

constexpr std::size_t kUnlimited = 1u << 30;

EncodeResult Encode(const TestImage& image, const EncodeOptions& options = {}) {
  return EncodeWsq(image.pixels, image.width, image.height, 500, options, kUnlimited);
}

DecodedImage RoundTrip(const TestImage& image, std::size_t* streamBytes = nullptr) {
  const EncodeResult encoded = Encode(image);
  EXPECT_EQ(encoded.code, kWsqOk);
  if (streamBytes != nullptr) *streamBytes = encoded.bytes.size();
  DecodeResult decoded = DecodeWsq(encoded.bytes, kDefaultMaxPixels);
  EXPECT_EQ(decoded.code, kWsqOk);
  EXPECT_EQ(decoded.image.width, image.width);
  EXPECT_EQ(decoded.image.height, image.height);
  return decoded.image;
}

double BitsPerPixel(std::size_t bytes, const TestImage& image) {
  return 8.0 * static_cast<double>(bytes) / static_cast<double>(image.pixels.size());
}

TEST(WsqRoundTrip, ConstantImagesComeBackExactly) {
  for (const std::uint8_t value : {0, 1, 127, 200, 255}) {
    const TestImage image = test::ConstantImage(40, 33, value);
    EXPECT_EQ(RoundTrip(image).pixels, image.pixels) << int(value);
  }
}

struct QualityCase {
  const char* name;
  TestImage image;
  double minPsnr;
};

// Ridge patterns fill the image evenly and leave little in the lowest subbands, so their variances come from the
// whole subbands, which spends less than the target: about 0.52..0.59 bits a pixel at 0.75.
TEST(WsqRoundTrip, RidgeImagesStayNearTheRateAndAboveTheirQualityFloor) {
  const QualityCase cases[] = {
      {"ridges 500x500", test::RidgeImage(500, 500), 29.0},
      {"ridges 256x360", test::RidgeImage(256, 360, 11), 28.7},
      {"ridges 320x480", test::RidgeImage(320, 480, 5), 28.8},
  };
  for (const auto& c : cases) {
    std::size_t bytes = 0;
    const DecodedImage decoded = RoundTrip(c.image, &bytes);
    const double rate = BitsPerPixel(bytes, c.image);
    const double psnr = test::Psnr(c.image.pixels, decoded.pixels);
    EXPECT_GE(rate, 0.5) << c.name;
    EXPECT_LE(rate, 0.8) << c.name;
    EXPECT_GE(psnr, c.minPsnr) << c.name;
  }
}

// The standard's open-loop rate model spends less than the target on generated fingers, whose fingertip leaves
// some background: about 0.61 bits a pixel at 0.75.
TEST(WsqRoundTrip, GeneratedFingerStaysUnderTheRateAndAboveItsQualityFloor) {
  const auto image = test::FingerImage(1);
  ASSERT_EQ(image.pixels.size(), 320u * 480u);
  std::size_t bytes = 0;
  const DecodedImage decoded = RoundTrip(image, &bytes);
  const double rate = BitsPerPixel(bytes, image);
  EXPECT_GE(rate, 0.5);
  EXPECT_LE(rate, 0.8);
  EXPECT_GE(test::Psnr(image.pixels, decoded.pixels), 28.2);
}

TEST(WsqRoundTrip, SmoothImagesMeetTheirQualityFloor) {
  const QualityCase cases[] = {
      {"gradient", test::GradientImage(300, 200), 49.5},
      {"sinusoid", test::SinusoidImage(256, 256), 39.5},
  };
  for (const auto& c : cases) {
    std::size_t bytes = 0;
    const DecodedImage decoded = RoundTrip(c.image, &bytes);
    const double psnr = test::Psnr(c.image.pixels, decoded.pixels);
    EXPECT_LT(BitsPerPixel(bytes, c.image), 0.8) << c.name;
    EXPECT_GE(psnr, c.minPsnr) << c.name;
  }
}

}  // namespace
}  // namespace sarn::wsq
