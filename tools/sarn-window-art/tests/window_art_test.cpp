#include <gtest/gtest.h>

#include <map>
#include <span>

#include "WindowArt.h"
#include "platform/window.h"

namespace art = sarn::tools::window_art;
namespace window = sarn::platform::window;

namespace {

int BitsPerPixel(const std::vector<std::uint8_t>& bmp) { return bmp.at(28) | bmp.at(29) << 8; }

double MeanBrightness(const window::Picture& picture) {
  double sum = 0;
  for (auto v : picture.rgb) sum += v;
  return sum / picture.rgb.size();
}

TEST(WindowArt, EveryFolderHoldsItsPicturesInTheirSizesAndDepths) {
  const auto files = art::DrawAll();
  ASSERT_EQ(files.size(), 5u * (2 + 38 + 3));
  const struct {
    const char* name;
    int width, height, bits;
  } expected[] = {{"/bg.bmp", 600, 500, 24}, {"/bg-s.bmp", 600, 300, 24}, {"/1.bmp", 120, 150, 8},
                  {"/2.bmp", 120, 150, 8},   {"/3.bmp", 120, 150, 8},     {"/Swipe/1.bmp", 150, 200, 8},
                  {"/Swipe/38.bmp", 150, 200, 8}};
  std::map<std::string, const art::ArtFile*> byPath;
  for (const auto& file : files) byPath[file.path] = &file;
  for (const auto folder : art::kKindFolders) {
    for (const auto& e : expected) {
      const std::string path = std::string(folder) + e.name;
      ASSERT_TRUE(byPath.count(path)) << path;
      const auto& bytes = byPath[path]->bytes;
      const auto picture = window::DecodeBmp(bytes);
      ASSERT_TRUE(picture) << path;
      EXPECT_EQ(picture->width, e.width) << path;
      EXPECT_EQ(picture->height, e.height) << path;
      EXPECT_EQ(BitsPerPixel(bytes), e.bits) << path;
    }
    // Backgrounds are light, so that the window's texts read on them.
    const auto background = window::DecodeBmp(byPath[std::string(folder) + "/bg.bmp"]->bytes);
    EXPECT_GT(MeanBrightness(*background), 220.0);
  }
}

TEST(WindowArt, SameBytesEveryRun) {
  const auto first = art::DrawAll();
  const auto second = art::DrawAll();
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_TRUE(first[i].bytes == second[i].bytes) << first[i].path;
}

TEST(WindowArt, FramesMoveAndTheSwipeFolderDiffers) {
  const auto cog = art::DrawKindFolder("ZRN-Images-Cog");
  const auto ryx = art::DrawKindFolder(art::kSwipeFolder);
  // Consecutive frames differ from each other (an animation), and the swipe kind has frames of its own.
  int changes = 0;
  for (std::size_t i = 3; i < 2 + 37; ++i) changes += cog[i].bytes != cog[i - 1].bytes;
  EXPECT_GE(changes, 30);
  EXPECT_NE(cog[2 + 10].bytes, ryx[2 + 10].bytes);
  // The digits differ.
  EXPECT_NE(cog[40].bytes, cog[41].bytes);
}

}  // namespace
