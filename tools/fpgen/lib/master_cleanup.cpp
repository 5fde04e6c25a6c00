#include "master_cleanup.h"

#include <algorithm>

#include "tuning.h"

namespace fpgen {
namespace {

constexpr float kCarvedValue = -0.3f;
constexpr float kNeckValue = 0.3f;

// Valley pixels where ridges grew (the field is 0 where they did not).
BinaryImage ValleyPixels(const RidgeField& field) {
  BinaryImage valleys{field.width, field.height, std::vector<std::uint8_t>(field.values.size(), 0)};
  for (std::size_t i = 0; i < field.values.size(); ++i) {
    valleys.bits[i] = field.values[i] < 0.0f ? 1 : 0;
  }
  return valleys;
}

// Turns into valley the ridge pixels that are closer to a pruned branch than to any kept skeleton pixel.
void CarvePrunedBranches(RidgeField& field, const BinaryImage& before, const BinaryImage& after) {
  constexpr int kReach = tuning::kCarveReachPixels;
  for (int y = 0; y < before.height; ++y) {
    for (int x = 0; x < before.width; ++x) {
      if (!before.at(x, y) || after.at(x, y)) continue;
      for (int py = y - kReach; py <= y + kReach; ++py) {
        for (int px = x - kReach; px <= x + kReach; ++px) {
          if (px < 0 || py < 0 || px >= field.width || py >= field.height || field.at(px, py) <= 0.0f) continue;
          const int reach2 = (px - x) * (px - x) + (py - y) * (py - y);
          if (reach2 > kReach * kReach) continue;
          bool kept = false;
          for (int sy = py - kReach; sy <= py + kReach && !kept; ++sy) {
            for (int sx = px - kReach; sx <= px + kReach && !kept; ++sx) {
              kept = after.at(sx, sy) && (sx - px) * (sx - px) + (sy - py) * (sy - py) <= reach2;
            }
          }
          if (!kept) field.values[static_cast<std::size_t>(py) * field.width + px] = kCarvedValue;
        }
      }
    }
  }
}

// Sets the field to at least (ridges) or at most (valleys) the neck value in the 3 x 3 block around each
// skeleton pixel.
void Widen(RidgeField& field, const BinaryImage& skeleton, bool ridges) {
  for (int y = 0; y < skeleton.height; ++y) {
    for (int x = 0; x < skeleton.width; ++x) {
      if (!skeleton.at(x, y)) continue;
      for (int py = std::max(0, y - 1); py <= std::min(field.height - 1, y + 1); ++py) {
        for (int px = std::max(0, x - 1); px <= std::min(field.width - 1, x + 1); ++px) {
          float& value = field.values[static_cast<std::size_t>(py) * field.width + px];
          value = ridges ? std::max(value, kNeckValue) : std::min(value, -kNeckValue);
        }
      }
    }
  }
}

// Labels the 4-connected components of pixels whose sign is `ridge` and flips the small ones.
void FlipSmallComponents(RidgeField& field, bool ridge, int smallestArea) {
  const int width = field.width, height = field.height;
  std::vector<std::uint8_t> seen(field.values.size(), 0);
  std::vector<int> component, stack;
  for (int start = 0; start < width * height; ++start) {
    if (seen[start] || (field.values[start] > 0.0f) != ridge) {
      continue;
    }
    component.clear();
    stack.assign(1, start);
    seen[start] = 1;
    while (!stack.empty()) {
      const int p = stack.back();
      stack.pop_back();
      component.push_back(p);
      const int x = p % width, y = p / width;
      const int neighbours[4] = {x > 0 ? p - 1 : -1, x + 1 < width ? p + 1 : -1, y > 0 ? p - width : -1,
                                 y + 1 < height ? p + width : -1};
      for (int n : neighbours) {
        if (n >= 0 && !seen[n] && (field.values[n] > 0.0f) == ridge) {
          seen[n] = 1;
          stack.push_back(n);
        }
      }
    }
    if (static_cast<int>(component.size()) < smallestArea) {
      for (int p : component) {
        field.values[p] = ridge ? -0.5f : 0.5f;
      }
    }
  }
}

}  // namespace

void RemoveSmallBlobs(RidgeField& field, int smallestArea) {
  FlipSmallComponents(field, true, smallestArea);
  FlipSmallComponents(field, false, smallestArea);
}

BinaryImage RidgePixels(const RidgeField& field) {
  BinaryImage ridges{field.width, field.height, std::vector<std::uint8_t>(field.values.size(), 0)};
  for (std::size_t i = 0; i < field.values.size(); ++i) {
    ridges.bits[i] = field.values[i] > 0.0f ? 1 : 0;
  }
  return ridges;
}

BinaryImage PrunedSkeleton(RidgeField& field, bool& pruned) {
  const BinaryImage before = Thin(RidgePixels(field));
  BinaryImage after = before;
  PruneSpurs(after, tuning::kSpurLengthPixels);
  pruned = after.bits != before.bits;
  if (pruned) {
    CarvePrunedBranches(field, before, after);
  }
  return after;
}

void WidenNecks(RidgeField& field) {
  const BinaryImage ridgeSkeleton = Thin(RidgePixels(field));
  const BinaryImage valleySkeleton = Thin(ValleyPixels(field));
  Widen(field, ridgeSkeleton, true);
  Widen(field, valleySkeleton, false);
}

void SmoothEdges(RidgeField& field) {
  std::vector<float> smoothed(field.values.size());
  for (int y = 0; y < field.height; ++y) {
    for (int x = 0; x < field.width; ++x) {
      float sum = 0.0f;
      int count = 0;
      for (int py = std::max(0, y - 1); py <= std::min(field.height - 1, y + 1); ++py) {
        for (int px = std::max(0, x - 1); px <= std::min(field.width - 1, x + 1); ++px) {
          sum += field.at(px, py);
          ++count;
        }
      }
      smoothed[static_cast<std::size_t>(y) * field.width + x] = sum / static_cast<float>(count);
    }
  }
  field.values = std::move(smoothed);
}

}  // namespace fpgen
