#include "Transform.h"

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
  void Gather(Line line) {
    samples_.resize(static_cast<std::size_t>(line.count));
    for (int i = 0; i < line.count; ++i) samples_[static_cast<std::size_t>(i)] = line[i];
  }

  LineTransform transform_;
  std::vector<double> samples_;
  std::vector<double> low_;
  std::vector<double> high_;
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
    for (int x = 0; x < r.width; ++x) worker.Split(Line{At(image, width, r.x + x, r.y), r.height, width}, split.swapRows);
  }
}

void InverseTransform(std::vector<double>& image, int width, const SubbandLayout& layout,
                      const FilterBank& filters) {
  LineWorker worker(filters);
  for (auto it = layout.splits.rbegin(); it != layout.splits.rend(); ++it) {
    const Rect& r = it->region;
    for (int x = 0; x < r.width; ++x) worker.Merge(Line{At(image, width, r.x + x, r.y), r.height, width}, it->swapRows);
    for (int y = 0; y < r.height; ++y) worker.Merge(Line{At(image, width, r.x, r.y + y), r.width, 1}, it->swapColumns);
  }
}

}  // namespace sarn::wsq
