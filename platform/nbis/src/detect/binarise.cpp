#include "detect/binarise.h"

#include <cmath>
#include <vector>

#include "detect/directions.h"
#include "detect/window_sums.h"

namespace sarn::nbis::detect {
namespace {

struct Offset {
  int dx;
  int dy;
};

// Pixel offsets along each ridge direction code.
std::vector<std::vector<Offset>> RowOffsets(const lfsparms& params) {
  std::vector<std::vector<Offset>> rows(params.numDirections);
  for (int code = 0; code < params.numDirections; ++code) {
    double vx, vy;
    VectorOf(code * kPi / params.numDirections, vx, vy);
    for (int k = -params.binaryRowHalfLength; k <= params.binaryRowHalfLength; ++k)
      rows[code].push_back(Offset{int(std::lround(k * vx)), int(std::lround(k * vy))});
  }
  return rows;
}

}  // namespace

Grid<uint8_t> Binarise(const GreyView& image, const BlockMaps& maps, const lfsparms& params) {
  Grid<uint8_t> out(image.width, image.height, kValley);
  WindowSums grey(image.width, image.height);
  grey.Fill([&](int x, int y) { return uint32_t(image.At(x, y)); });
  const std::vector<std::vector<Offset>> rows = RowOffsets(params);
  const int half = params.binaryMeanHalfWindow;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      int code = maps.direction.At(x / params.blockSize, y / params.blockSize);
      if (code < 0) continue;
      const std::vector<Offset>& row = rows[code];
      int64_t along = 0;
      for (const Offset& o : row) along += image.Clamped(x + o.dx, y + o.dy);
      int64_t area = 0;
      int64_t around = grey.Sum(x - half, y - half, x + half + 1, y + half + 1, &area);
      // along / row.size() < around / area, in integers.
      if (along * area < around * int64_t(row.size())) out.At(x, y) = kRidge;
    }
  }
  return out;
}

}  // namespace sarn::nbis::detect
