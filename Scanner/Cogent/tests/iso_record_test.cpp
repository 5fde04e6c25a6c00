#include "IsoMinutiaeRecord.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "FlipImage.h"
#include "StandInProcessing.h"

namespace sarn::csd200 {
namespace {

IsoFingerView TwoMinutiae() {
  IsoFingerView view;
  view.imageWidth = 320;
  view.imageHeight = 480;
  view.fingerQuality = 60;
  view.minutiae = {{MinutiaKind::Ending, 100, 200, 64, 60}, {MinutiaKind::Bifurcation, 300, 400, 255, 100}};
  return view;
}

TEST(IsoMinutiaeRecord, GoldenBytes) {
  std::array<std::uint8_t, 64> out{};
  const auto written = WriteIsoRecord(TwoMinutiae(), out);
  ASSERT_TRUE(written.has_value());
  const std::vector<std::uint8_t> expected{
      'F',  'M',  'R',  0,    ' ',  '2',  '0',  0,     // format and version
      0,    0,    0,    42,                            // record length
      0,    0,                                         // capture equipment
      0x01, 0x40, 0x01, 0xE0,                          // 320 x 480
      0,    197,  0,    197,                           // pixels per centimetre
      1,    0,                                         // one view, reserved
      0,    0,    60,   2,                             // position, impression, quality, minutiae
      0x40, 0x64, 0x00, 0xC8, 64,   60,                // ending at (100, 200)
      0x81, 0x2C, 0x01, 0x90, 255,  100,               // bifurcation at (300, 400)
      0,    0};                                        // no extended data
  EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(*written)), expected);
  EXPECT_EQ(IsoRecordBytes(165), 1020u);
}

TEST(IsoMinutiaeRecord, RefusesWhatDoesNotFitAndWritesNothing) {
  std::array<std::uint8_t, 41> small{};
  EXPECT_FALSE(WriteIsoRecord(TwoMinutiae(), small).has_value());
  EXPECT_EQ(small, (std::array<std::uint8_t, 41>{}));
  auto view = TwoMinutiae();
  view.minutiae[0].x = 1u << 14;
  std::array<std::uint8_t, 64> out{};
  EXPECT_FALSE(WriteIsoRecord(view, out).has_value());
}

TEST(StandInProcessing, GivesNfiqThreeAndAFixedRecordOfTheImageSize) {
  testing_support::StandInProcessing standIn;
  std::vector<std::uint8_t> pixels(320 * 480, 128);
  const GreyView image{pixels.data(), 320, 480, 500};
  std::int32_t nfiq = 0;
  EXPECT_EQ(standIn.Nfiq(image, nfiq), 0);
  EXPECT_EQ(nfiq, 3);
  std::array<std::uint8_t, 1024> out{};
  std::int32_t size = 0;
  TemplateRequest request;
  request.maxMinutiae = 165;
  ASSERT_EQ(standIn.Template(image, request, out, size), 0);
  ASSERT_EQ(size, 30 + 6 * 12);
  EXPECT_EQ(out[8] * 16777216 + out[9] * 65536 + out[10] * 256 + out[11], size);
  EXPECT_EQ(out[14] * 256 + out[15], 320);
  EXPECT_EQ(out[16] * 256 + out[17], 480);
  EXPECT_EQ(out[27], 12);
  std::array<std::uint8_t, 1024> again{};
  std::int32_t againSize = 0;
  standIn.Template(image, request, again, againSize);
  EXPECT_EQ(again, out);
  request.maxMinutiae = 5;
  standIn.Template(image, request, again, againSize);
  EXPECT_EQ(againSize, 30 + 6 * 5);
}

TEST(FlipImage, MirrorsRowsAndAddsOneZeroByte) {
  const std::vector<std::uint8_t> image{1, 2, 3, 4, 5, 6};
  EXPECT_EQ(FlipImage(image, 3, 2), (std::vector<std::uint8_t>{4, 5, 6, 1, 2, 3, 0}));
  EXPECT_EQ(FlipImage(image, 2, 3), (std::vector<std::uint8_t>{5, 6, 3, 4, 1, 2, 0}));
  EXPECT_EQ(FlipImage(image, 4, 2), (std::vector<std::uint8_t>(9, 0)));  // too few bytes: nothing copied
}

}  // namespace
}  // namespace sarn::csd200
