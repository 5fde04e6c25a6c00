#include <gtest/gtest.h>

#include <filesystem>

#include "fpgen/image_io.h"
#include "test_folder.h"

namespace fpgen {
namespace {

GreyImage Tiny() { return {3, 2, {0, 10, 20, 200, 254, 255}}; }

TEST(Pgm, GoldenBytes) {
  const Bytes expected = {'P', '5', '\n', '3', ' ', '2', '\n', '2', '5', '5', '\n', 0, 10, 20, 200, 254, 255};
  EXPECT_EQ(EncodePgm(Tiny()), expected);
  const auto decoded = DecodeImage(expected);
  ASSERT_TRUE(decoded.ok());
  EXPECT_EQ(decoded.value().pixels, Tiny().pixels);
}

TEST(Pgm, CommentsAreSkippedAndBadFilesRefused) {
  const std::string withComment = "P5\n# made by hand\n3 2\n255\n";
  Bytes bytes(withComment.begin(), withComment.end());
  const GreyImage tiny = Tiny();
  bytes.insert(bytes.end(), tiny.pixels.begin(), tiny.pixels.end());
  ASSERT_TRUE(DecodeImage(bytes).ok());
  const std::string sixteenBit = "P5\n3 2\n65535\n";
  EXPECT_FALSE(DecodeImage(Bytes(sixteenBit.begin(), sixteenBit.end())).ok());
  bytes.pop_back();
  EXPECT_FALSE(DecodeImage(bytes).ok());  // one pixel short
  const std::string huge = "P5\n99999 99999\n255\n";
  EXPECT_FALSE(DecodeImage(Bytes(huge.begin(), huge.end())).ok());
  EXPECT_FALSE(DecodeImage(Bytes{'P', '6', '\n'}).ok());
}

TEST(Png, RoundTripsGreyAndRefusesColour) {
  const auto png = EncodePng(Tiny());
  ASSERT_TRUE(png.ok());
  const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.value().begin()));
  const auto decoded = DecodeImage(png.value());
  ASSERT_TRUE(decoded.ok());
  EXPECT_EQ(decoded.value().width, 3);
  EXPECT_EQ(decoded.value().pixels, Tiny().pixels);
  const auto rgb = EncodePngRgb(1, 1, {1, 2, 3});
  ASSERT_TRUE(rgb.ok());
  EXPECT_FALSE(DecodeImage(rgb.value()).ok());
  Bytes truncated = png.value();
  truncated.resize(truncated.size() / 2);
  EXPECT_FALSE(DecodeImage(truncated).ok());
  EXPECT_FALSE(EncodePngRgb(2, 2, {1, 2, 3}).ok());
}

TEST(AtomicWrites, AllOrNothing) {
  const auto folder = testing::ScratchFolder() / "atomic";
  std::filesystem::create_directories(folder);
  ASSERT_FALSE(WriteFilesAtomically({{folder / "a.pgm", EncodePgm(Tiny())}, {folder / "b.txt", Bytes{'x'}}}));
  EXPECT_EQ(std::filesystem::file_size(folder / "b.txt"), 1u);
  const auto failure =
      WriteFilesAtomically({{folder / "c.pgm", EncodePgm(Tiny())}, {folder / "missing" / "d.txt", Bytes{'x'}}});
  ASSERT_TRUE(failure.has_value());
  EXPECT_NE(failure->subject.find("d.txt"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder / "c.pgm"));
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++entries;
  EXPECT_EQ(entries, 2);  // a.pgm and b.txt only: no temporary left behind
  const auto read = ReadImageFile(folder / "a.pgm");
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.value().pixels, Tiny().pixels);
}

}  // namespace
}  // namespace fpgen
