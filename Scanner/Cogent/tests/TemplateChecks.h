// What every test of a finished capture checks of its template: the processing library reads it back as a
// one-view ISO/IEC 19794-2 record of the image's size, with 1 to 165 minutiae that fill its length exactly and
// the finger quality of the image's NFIQ.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "processing/MinutiaeRecord.h"
#include "processing/ProcessingApi.h"

namespace sarn::csd200::testing_support {

inline constexpr int kMostMinutiae = 165;

inline int BigEndian16(std::span<const std::uint8_t> bytes, std::size_t at) { return bytes[at] << 8 | bytes[at + 1]; }

// The minutiae count of `iso`, checked as above against the image it was made from (0 after a failed check).
inline int ExpectLibraryTemplate(std::span<const std::uint8_t> iso, std::span<const std::uint8_t> image, int width,
                                 int height) {
  EXPECT_GE(iso.size(), 30u);
  EXPECT_LE(iso.size(), 1024u);
  if (iso.size() < 30) return 0;
  int count = -1;
  EXPECT_EQ(CXGetMinutiaeCount(iso.data(), static_cast<int>(iso.size()), &count), kCxOk);
  EXPECT_GE(count, 1);
  EXPECT_LE(count, kMostMinutiae);
  EXPECT_EQ(iso.size(), static_cast<std::size_t>(30 + 6 * count));
  EXPECT_EQ(BigEndian16(iso, 14), width);
  EXPECT_EQ(BigEndian16(iso, 16), height);
  int nfiq = 0;
  EXPECT_EQ(CXGetNFIQValue(&nfiq, image.data(), width, height, 8, 500), kCxOk);
  EXPECT_EQ(iso[kFmrFirstViewQualityOffset], processing::NfiqToQuality(nfiq));
  return testing::Test::HasFailure() ? 0 : count;
}

}  // namespace sarn::csd200::testing_support
