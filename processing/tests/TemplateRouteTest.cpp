// The C++ route against the C call it backs: the same record, one copy of the caller's image, and the record's
// bytes field by field.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/GreyView.h"
#include "fpgen/fpgen.h"
#include "processing/ProcessingApi.h"
#include "processing/TemplateRoute.h"

namespace sarn::processing {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 400;

std::vector<std::uint8_t> Impression() {
  fpgen::ImpressionRequest request;
  request.impression = 1;
  request.width = kWidth;
  request.height = kHeight;
  return fpgen::Finger::Make(0x5A4E0000A1ULL).Render(request).value().image().pixels;
}

class TemplateRouteTest : public ::testing::Test {
 protected:
  const std::vector<std::uint8_t> image_ = Impression();
  core::GreyView View() const { return {image_.data(), kWidth, kHeight, 500}; }
};

TEST_F(TemplateRouteTest, GivesTheRecordOfTheCCallAndCopiesTheImageOnce) {
  for (int nfiq : {0, 2}) {
    std::vector<std::uint8_t> viaC(kMaxTemplateBytes);
    int size = 0;
    ASSERT_EQ(CXGetTemplateFromRaw(viaC.data(), &size, image_.data(), kWidth, kHeight, 8, 500, 0, 0, nfiq, 0, 0),
              0);
    viaC.resize(static_cast<std::size_t>(size));

    const unsigned long long copiesBefore = core::FullImageCopies();
    const auto record = TemplateFromRaw(View(), core::TemplateRequest{0, 0, nfiq, 0});
    ASSERT_TRUE(record) << nfiq;
    EXPECT_EQ(core::FullImageCopies() - copiesBefore, 1u) << nfiq;
    EXPECT_EQ(record.value(), viaC) << nfiq;
  }
}

TEST_F(TemplateRouteTest, TheMinutiaeLimitAndTheRequestReachTheRecord) {
  const auto record = TemplateFromRaw(View(), core::TemplateRequest{3, 1, 4, 12});
  ASSERT_TRUE(record);
  ASSERT_GE(record->size(), 30u);
  EXPECT_EQ((*record)[24], 3);   // finger position
  EXPECT_EQ((*record)[25], 1);   // view 0, impression type 1
  EXPECT_EQ((*record)[26], 40);  // NFIQ 4
  EXPECT_EQ((*record)[27], 12);  // minutiae
  EXPECT_EQ(record->size(), 30u + 6 * 12);
}

TEST(IsoTemplateWriter, WritesTheHeaderAndEachMinutiaFieldByField) {
  const std::vector<core::Minutia> minutiae = {
      {300, 200, core::MinutiaKind::kRidgeEnding, core::MinutiaAngle::FromDetectorSteps(0), 0.25},
      {0x1234, 15, core::MinutiaKind::kBifurcation, core::MinutiaAngle::FromCompactUnits(179), 0.99}};
  std::vector<std::uint8_t> record = WriteIsoTemplate({388, 374, 500, 7, 2, minutiae});
  SetTemplateQuality(record, 1);
  const std::vector<std::uint8_t> expected = {
      'F', 'M', 'R', 0, ' ', '2', '0', 0,  // format and version
      0, 0, 0, 42,                          // record length
      0, 0,                                 // capture equipment
      0x01, 0x84, 0x01, 0x76,               // 388 x 374
      0, 197, 0, 197,                       // 500 ppi as pixels per centimetre
      1, 0,                                 // one view, reserved
      7, 2, 100, 2,                         // finger, impression, quality of NFIQ 1, two minutiae
      0x41, 0x2C, 0x00, 0xC8, 64, 25,       // ending at (300, 200), 45 compact units, quality 25
      0x92, 0x34, 0x00, 0x0F, 255, 99,      // bifurcation at (0x1234, 15), 179 compact units, quality 99
      0, 0};                                // no extended data
  EXPECT_EQ(record, expected);
}

}  // namespace
}  // namespace sarn::processing
