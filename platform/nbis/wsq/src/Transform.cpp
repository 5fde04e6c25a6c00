#include "Transform.h"

#include "LineTransform.h"

namespace sarn::wsq {
namespace {

double* At(std::vector<double>& image, int width, int x, int y) {
  return image.data() + static_cast<std::ptrdiff_t>(y) * width + x;
}

Region Rows(std::vector<double>& image, int width, const Rect& r) {
  return Region{At(image, width, r.x, r.y), width, r.width, r.height};
}

Region Columns(std::vector<double>& image, int width, const Rect& r) {
  return Region{At(image, width, r.x, r.y), width, r.height, r.width};
}

}  // namespace

void ForwardTransform(std::vector<double>& image, int width, const SubbandLayout& layout, const FilterBank& filters,
                      const Kernels& kernels) {
  LineTransform transform(filters, kernels);
  for (const Split& split : layout.splits) {
    transform.AnalyseRows(Rows(image, width, split.region), split.swapColumns);
    transform.AnalyseColumns(Columns(image, width, split.region), split.swapRows);
  }
}

void InverseTransform(std::vector<double>& image, int width, const SubbandLayout& layout, const FilterBank& filters,
                      const Kernels& kernels) {
  LineTransform transform(filters, kernels);
  for (auto it = layout.splits.rbegin(); it != layout.splits.rend(); ++it) {
    transform.SynthesiseColumns(Columns(image, width, it->region), it->swapRows);
    transform.SynthesiseRows(Rows(image, width, it->region), it->swapColumns);
  }
}

}  // namespace sarn::wsq
