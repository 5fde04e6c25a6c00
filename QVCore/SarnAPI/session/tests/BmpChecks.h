// A field-by-field reader of the core's in-memory BMP, independent of the writer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace sarn::core::session::testing {

inline std::uint32_t Le(const std::vector<std::uint8_t>& bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

// Checks every header field, the grey palette and each row against `pixels` (rows top-down).
inline void ExpectBmpOf(const std::vector<std::uint8_t>& bmp, const std::vector<std::uint8_t>& pixels, int width,
                        int height) {
  const std::size_t stride = static_cast<std::size_t>((width + 3) / 4 * 4);
  ASSERT_EQ(bmp.size(), 1078 + stride * height);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  EXPECT_EQ(Le(bmp, 2, 4), bmp.size());
  EXPECT_EQ(Le(bmp, 6, 4), 0u);
  EXPECT_EQ(Le(bmp, 10, 4), 1078u);
  EXPECT_EQ(Le(bmp, 14, 4), 40u);
  EXPECT_EQ(Le(bmp, 18, 4), static_cast<std::uint32_t>(width));
  EXPECT_EQ(Le(bmp, 22, 4), static_cast<std::uint32_t>(height));
  EXPECT_EQ(Le(bmp, 26, 2), 1u);
  EXPECT_EQ(Le(bmp, 28, 2), 8u);
  EXPECT_EQ(Le(bmp, 30, 4), 0u);
  EXPECT_EQ(Le(bmp, 34, 4), stride * height);
  EXPECT_EQ(Le(bmp, 46, 4), 256u);
  EXPECT_EQ(Le(bmp, 50, 4), 256u);
  for (int n = 0; n < 256; ++n) {
    ASSERT_EQ(Le(bmp, 54 + 4 * static_cast<std::size_t>(n), 4), 0x01010101u * static_cast<std::uint32_t>(n));
  }
  for (int row = 0; row < height; ++row) {
    const std::size_t at = 1078 + stride * static_cast<std::size_t>(height - 1 - row);
    for (int x = 0; x < width; ++x) {
      ASSERT_EQ(bmp[at + x], pixels[static_cast<std::size_t>(row) * width + x]) << "row " << row << " x " << x;
    }
    for (std::size_t pad = width; pad < stride; ++pad) ASSERT_EQ(bmp[at + pad], 0);
  }
}

}  // namespace sarn::core::session::testing
