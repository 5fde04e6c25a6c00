// The suites score the minutiae a capture's template holds: for one impression, the calibration's detection and
// the template route's extraction keep the same minutiae.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "fpgen/fpgen.h"
#include "nbis/detector_outputs.h"
#include "pipeline.h"
#include "processing/CompactRecord.h"
#include "processing/Extraction.h"

namespace sarn::calibrate {
namespace {

struct RouteCase {
  const char* name;
  std::uint64_t seed;
  bool realistic;
};

fpgen::GreyImage Render(const RouteCase& c) {
  fpgen::Finger finger = fpgen::Finger::Make(c.seed, std::nullopt,
                                             c.realistic ? fpgen::FingerStyle::Realistic : fpgen::FingerStyle::Standard);
  fpgen::ImpressionRequest request;
  request.impression = 1;
  request.variation.realistic = c.realistic;
  return finger.Render(request).value().image();
}

// The template route's compact record of the image, as a capture makes it.
std::vector<CXFMinutia> TemplateRouteMinutiae(const fpgen::GreyImage& image) {
  CXImage* source = CXImageCreateCopy(image.pixels.data(), image.width, image.height, 8, 500, kCXImageSource);
  int status = 0;
  CXImage* binarised = nullptr;
  CXFRecord* record = nullptr;
  std::vector<CXFMinutia> minutiae;
  if (source && CXFPExtract(source, 0, 0, &status, &binarised, &record, 0) == kCxfOk) {
    for (int i = 0; i < record->minutiaeCount; ++i) minutiae.push_back(*record->minutiae[i]);
  }
  CXImageDestroy(binarised);
  CXFRecordDestroy(record);
  CXImageDestroy(source);
  return minutiae;
}

TEST(KitRoute, TheCalibrationKeepsTheMinutiaeOfTheTemplateRoute) {
  for (const RouteCase& c : {RouteCase{"standard", 5, false}, RouteCase{"realistic", 5, true}}) {
    fpgen::GreyImage image = Render(c);
    const std::vector<CXFMinutia> expected = TemplateRouteMinutiae(image);
    ASSERT_GE(expected.size(), 10u) << c.name;
    auto detected = DetectAsKit(image);
    ASSERT_TRUE(detected) << c.name;
    processing::KeepForRecords(detected.value());
    const std::vector<core::Minutia>& kept = detected->minutiae;
    ASSERT_EQ(kept.size(), expected.size()) << c.name;
    for (std::size_t i = 0; i < kept.size(); ++i) {
      EXPECT_EQ(kept[i].x, expected[i].x) << c.name << " minutia " << i;
      EXPECT_EQ(kept[i].y, expected[i].y) << c.name << " minutia " << i;
      EXPECT_EQ(core::RecordType(kept[i].kind), expected[i].type) << c.name << " minutia " << i;
      EXPECT_EQ(kept[i].angle.CompactUnits(), expected[i].angle) << c.name << " minutia " << i;
      EXPECT_EQ(kept[i].Quality(), expected[i].quality) << c.name << " minutia " << i;
    }
  }
}

}  // namespace
}  // namespace sarn::calibrate
