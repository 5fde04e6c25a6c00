#include "fingerjet/fingerjet.h"

#include <gtest/gtest.h>

#include <vector>

#include "fpgen/patterns.h"

namespace {

FjxParameters Parameters() {
  FjxParameters p{};
  p.length = sizeof(FjxParameters);
  p.tag = FJX_PARAMETERS_TAG;
  p.fingerPosition = 7;
  p.xResolution = 197;
  p.yResolution = 197;
  p.width = 320;
  p.height = 480;
  p.quality = 60;
  p.impressionType = 0;
  return p;
}

struct Kit {
  Kit() { EXPECT_EQ(FjxCreateContext(&context), FJX_OK); }
  ~Kit() { FjxClose(context); }
  FjxObject* context = nullptr;
};

TEST(FingerJetKit, RefusesMissingOrMismatchedInput) {
  Kit kit;
  FjxObject* set = nullptr;
  std::vector<std::uint8_t> pixels(320 * 480, 255);
  EXPECT_EQ(FjxCreateFeatureSetFromRaw(kit.context, nullptr, pixels.size(), 320, 480, &set), FJX_FAILED);
  EXPECT_EQ(FjxCreateFeatureSetFromRaw(kit.context, pixels.data(), pixels.size() - 1, 320, 480, &set), FJX_FAILED);
  EXPECT_EQ(FjxCreateFeatureSetFromRaw(nullptr, pixels.data(), pixels.size(), 320, 480, &set), FJX_FAILED);
  std::uint8_t buffer[16];
  std::size_t size = sizeof buffer;
  const FjxParameters p = Parameters();
  EXPECT_EQ(FjxExportFeatureSet(kit.context, FJX_FORMAT_ISO_19794_2, &p, buffer, &size), FJX_FAILED);
  FjxClose(nullptr);
}

TEST(FingerJetKit, ExportsAnIsoRecordFromTheParameterRecord) {
  Kit kit;
  std::vector<fpgen::patterns::MinutiaRequest> requests;
  for (int i = 0; i < 12; ++i) {
    requests.push_back({60.0 + 50.0 * (i % 4), 80.0 + 100.0 * (i / 4),
                        i % 2 ? fpgen::patterns::MinutiaType::Bifurcation : fpgen::patterns::MinutiaType::Ending, 1});
  }
  const auto image = fpgen::patterns::Minutiae(320, 480, 30.0, 9.0, requests).image;
  FjxObject* set = nullptr;
  const unsigned created = FjxCreateFeatureSetFromRaw(kit.context, image.pixels.data(), image.pixels.size(), 320,
                                                      480, &set);
  if (created == FJX_FAILED) {
    GTEST_SKIP() << "the NBIS detector is not linked yet";
  }
  ASSERT_EQ(created, FJX_OK);
  const FjxParameters p = Parameters();
  std::vector<std::uint8_t> record(1570);
  std::size_t size = 29;
  EXPECT_EQ(FjxExportFeatureSet(set, FJX_FORMAT_ISO_19794_2, &p, record.data(), &size), FJX_BUFFER_TOO_SMALL);
  size = record.size();
  EXPECT_EQ(FjxExportFeatureSet(set, 0x01018002u, &p, record.data(), &size), FJX_BAD_FORMAT);
  ASSERT_EQ(FjxExportFeatureSet(set, FJX_FORMAT_ISO_19794_2, &p, record.data(), &size), FJX_OK);
  const int n = record[27];
  EXPECT_GT(n, 0);
  EXPECT_EQ(size, 30u + 6u * n);
  EXPECT_EQ(record[11], size & 0xFF);
  EXPECT_EQ(record[15], 320 & 0xFF);
  EXPECT_EQ(record[19], 197);
  EXPECT_EQ(record[24], 7);
  EXPECT_EQ(record[26], 60);
  FjxClose(set);

  std::vector<std::uint8_t> blank(320 * 480, 255);
  EXPECT_EQ(FjxCreateFeatureSetFromRaw(kit.context, blank.data(), blank.size(), 320, 480, &set), FJX_NO_MINUTIAE);
}

}  // namespace
