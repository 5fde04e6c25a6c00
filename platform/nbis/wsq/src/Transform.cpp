#include "Transform.h"

#include <algorithm>
#include <span>

#include "LineTransform.h"

namespace sarn::wsq {
namespace {

// Gathers and scatters one line of a region: `count` samples from `start`, `stride` apart.
struct Line {
  double* start;
  int count;
  int stride;
  double& operator[](int i) const { return start[static_cast<std::ptrdiff_t>(i) * stride]; }
};

constexpr int kStripColumns = 16;

class LineWorker {
 public:
  explicit LineWorker(const FilterBank& filters) : transform_(filters) {}

  void Split(Line line, bool swapped) {
    const int n = line.count;
    const int lowCount = LineTransform::LowCount(n);
    const int highCount = LineTransform::HighCount(n);
    Gather(line);
    low_.resize(static_cast<std::size_t>(lowCount));
    high_.resize(static_cast<std::size_t>(highCount));
    transform_.Analyse(samples_, low_, high_);
    const int lowStart = swapped ? highCount : 0;
    const int highStart = swapped ? 0 : lowCount;
    for (int i = 0; i < lowCount; ++i) line[lowStart + i] = low_[static_cast<std::size_t>(i)];
    for (int i = 0; i < highCount; ++i) line[highStart + i] = high_[static_cast<std::size_t>(i)];
  }

  // Splits the columns of a region a strip at a time: gathering a few neighbouring columns row by row keeps the
  // reads within the cache lines already loaded.
  void SplitColumns(double* topLeft, int width, int height, std::ptrdiff_t stride, bool swapped) {
    ForEachStrip(topLeft, width, height, stride, [&](Line column) { Split(column, swapped); });
  }

  void MergeColumns(double* topLeft, int width, int height, std::ptrdiff_t stride, bool swapped) {
    ForEachStrip(topLeft, width, height, stride, [&](Line column) { Merge(column, swapped); });
  }

  void Merge(Line line, bool swapped) {
    const int n = line.count;
    const int lowCount = LineTransform::LowCount(n);
    const int highCount = LineTransform::HighCount(n);
    const int lowStart = swapped ? highCount : 0;
    const int highStart = swapped ? 0 : lowCount;
    low_.resize(static_cast<std::size_t>(lowCount));
    high_.resize(static_cast<std::size_t>(highCount));
    for (int i = 0; i < lowCount; ++i) low_[static_cast<std::size_t>(i)] = line[lowStart + i];
    for (int i = 0; i < highCount; ++i) high_[static_cast<std::size_t>(i)] = line[highStart + i];
    samples_.resize(static_cast<std::size_t>(n));
    transform_.Synthesise(low_, high_, samples_);
    for (int i = 0; i < n; ++i) line[i] = samples_[static_cast<std::size_t>(i)];
  }

 private:
  template <typename F>
  void ForEachStrip(double* topLeft, int width, int height, std::ptrdiff_t stride, F transformColumn) {
    strip_.resize(static_cast<std::size_t>(kStripColumns) * height);
    for (int x0 = 0; x0 < width; x0 += kStripColumns) {
      const int columns = std::min(kStripColumns, width - x0);
      for (int y = 0; y < height; ++y) {
        const double* row = topLeft + y * stride + x0;
        for (int c = 0; c < columns; ++c) strip_[static_cast<std::size_t>(c) * height + y] = row[c];
      }
      for (int c = 0; c < columns; ++c) transformColumn(Line{strip_.data() + static_cast<std::ptrdiff_t>(c) * height, height, 1});
      for (int y = 0; y < height; ++y) {
        double* row = topLeft + y * stride + x0;
        for (int c = 0; c < columns; ++c) row[c] = strip_[static_cast<std::size_t>(c) * height + y];
      }
    }
  }

  void Gather(Line line) {
    samples_.resize(static_cast<std::size_t>(line.count));
    for (int i = 0; i < line.count; ++i) samples_[static_cast<std::size_t>(i)] = line[i];
  }

  LineTransform transform_;
  std::vector<double> samples_;
  std::vector<double> low_;
  std::vector<double> high_;
  std::vector<double> strip_;
};

double* At(std::vector<double>& image, int width, int x, int y) {
  return image.data() + static_cast<std::ptrdiff_t>(y) * width + x;
}

}  // namespace

void ForwardTransform(std::vector<double>& image, int width, const SubbandLayout& layout,
                      const FilterBank& filters) {
  LineWorker worker(filters);
  for (const Split& split : layout.splits) {
    const Rect& r = split.region;
    for (int y = 0; y < r.height; ++y) worker.Split(Line{At(image, width, r.x, r.y + y), r.width, 1}, split.swapColumns);
    worker.SplitColumns(At(image, width, r.x, r.y), r.width, r.height, width, split.swapRows);
  }
}

void InverseTransform(std::vector<double>& image, int width, const SubbandLayout& layout,
                      const FilterBank& filters) {
  LineWorker worker(filters);
  for (auto it = layout.splits.rbegin(); it != layout.splits.rend(); ++it) {
    const Rect& r = it->region;
    worker.MergeColumns(At(image, width, r.x, r.y), r.width, r.height, width, it->swapRows);
    for (int y = 0; y < r.height; ++y) worker.Merge(Line{At(image, width, r.x, r.y + y), r.width, 1}, it->swapColumns);
  }
}

}  // namespace sarn::wsq
