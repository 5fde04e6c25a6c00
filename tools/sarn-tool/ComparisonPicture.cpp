#include "ComparisonPicture.h"

#include <algorithm>
#include <string>

namespace sarn::tool {
namespace {

constexpr int kSheetMarginPixels = 8;  // the contact sheet's margin and gap
constexpr int kDigitScale = 3;
constexpr int kScoreInsetPixels = 4;

constexpr fpgen::RgbColour kPairedColour{20, 170, 40};
constexpr fpgen::RgbColour kLineColour{240, 190, 0};
constexpr fpgen::RgbColour kTextColour{200, 0, 160};

// 3 x 5 digits and a minus sign, one row of three bits per entry, top row first.
constexpr std::uint8_t kGlyphs[11][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}, {0, 0, 7, 0, 0}};

fpgen::GreyImage ToGenerator(const GreyImage& image) { return fpgen::GreyImage{image.width, image.height, image.pixels}; }

void DrawNumber(fpgen::RgbImage& image, int value, int x, int y) {
  for (char ch : std::to_string(value)) {
    const auto& glyph = kGlyphs[ch == '-' ? 10 : ch - '0'];
    for (int row = 0; row < 5 * kDigitScale; ++row)
      for (int column = 0; column < 3 * kDigitScale; ++column)
        if (glyph[row / kDigitScale] & (4 >> (column / kDigitScale)))
          fpgen::DrawLine(image, x + column, y + row, x + column, y + row, kTextColour);
    x += 4 * kDigitScale;
  }
}

// Theta is counter-clockwise as seen in the list's y-down frame, as the picture's angles are.
void DrawList(fpgen::RgbImage& sheet, const processing::MatcherList& list, int left, int top,
              const std::vector<bool>& paired, fpgen::RgbColour colour) {
  for (std::size_t i = 0; i < list.x.size(); ++i)
    fpgen::DrawMinutia(sheet, left + list.x[i], top + list.y[i], list.theta[i], paired[i] ? kPairedColour : colour);
}

}  // namespace

fpgen::RgbImage DrawComparison(const GreyImage& left, const processing::MatcherList& leftMinutiae,
                               const GreyImage& right, const processing::MatcherList& rightMinutiae,
                               const std::vector<nbis::MinutiaPairing>& pairings, int score) {
  fpgen::RgbImage sheet =
      fpgen::ContactSheet({fpgen::ToRgb(ToGenerator(left)), fpgen::ToRgb(ToGenerator(right))}, 2);
  const int top = kSheetMarginPixels, leftX = kSheetMarginPixels;
  const int rightX = 2 * kSheetMarginPixels + std::max(left.width, right.width);
  std::vector<bool> leftPaired(leftMinutiae.x.size()), rightPaired(rightMinutiae.x.size());
  for (const nbis::MinutiaPairing& p : pairings) {
    if (p.probe < 0 || p.gallery < 0 || std::size_t(p.probe) >= leftPaired.size() ||
        std::size_t(p.gallery) >= rightPaired.size())
      continue;
    leftPaired[p.probe] = rightPaired[p.gallery] = true;
    fpgen::DrawLine(sheet, leftX + leftMinutiae.x[p.probe], top + leftMinutiae.y[p.probe],
                    rightX + rightMinutiae.x[p.gallery], top + rightMinutiae.y[p.gallery], kLineColour);
  }
  DrawList(sheet, leftMinutiae, leftX, top, leftPaired, fpgen::kEndingColour);
  DrawList(sheet, rightMinutiae, rightX, top, rightPaired, fpgen::kBifurcationColour);
  DrawNumber(sheet, score, leftX + kScoreInsetPixels, top + kScoreInsetPixels);
  return sheet;
}

}  // namespace sarn::tool
