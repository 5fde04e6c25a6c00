// fpgen-sheet: a contact sheet of fingerprint images with their truth drawn on.
//   fpgen-sheet --out SHEET.png [--columns N] IMAGE TRUTH [IMAGE TRUTH ...]
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "fpgen/image_io.h"
#include "fpgen/truth_drawing.h"

namespace {

int Fail(const std::string& text, int status) {
  std::fprintf(stderr, "fpgen-sheet: %s\n", text.c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    std::string out;
    int columns = 4;
    std::vector<std::string> pairs;
    for (int i = 1; i < argc; ++i) {
      const std::string argument = argv[i];
      if ((argument == "--out" || argument == "--columns") && i + 1 < argc) {
        (argument == "--out" ? out : pairs.emplace_back()) = argv[++i];
        if (argument == "--columns") {
          columns = std::atoi(pairs.back().c_str());
          pairs.pop_back();
        }
      } else {
        pairs.push_back(argument);
      }
    }
    if (out.empty() || pairs.empty() || pairs.size() % 2 != 0 || columns < 1) {
      return Fail("usage: fpgen-sheet --out SHEET.png [--columns N] IMAGE TRUTH [IMAGE TRUTH ...]", 2);
    }
    std::vector<fpgen::RgbImage> tiles;
    for (std::size_t i = 0; i < pairs.size(); i += 2) {
      auto image = fpgen::ReadImageFile(pairs[i]);
      if (!image) return Fail(image.error().Text(), 1);
      auto truth = fpgen::ReadTruthFile(pairs[i + 1]);
      if (!truth) return Fail(truth.error().Text(), 1);
      tiles.push_back(fpgen::DrawTruth(image.value(), truth.value()));
    }
    const fpgen::RgbImage sheet = fpgen::ContactSheet(tiles, columns);
    auto png = fpgen::EncodePngRgb(sheet.width, sheet.height, sheet.pixels);
    if (!png) return Fail(png.error().Text(), 1);
    if (auto error = fpgen::WriteFilesAtomically({{out, png.value()}})) return Fail(error->Text(), 1);
    return 0;
  } catch (const std::exception& e) {
    return Fail(e.what(), 1);
  }
}
