// Zhang-Suen thinning that visits only the pixels on the edges of what is left.
#include <algorithm>
#include <vector>

#include "neighbour_ring.h"
#include "skeleton.h"

namespace fpgen {
namespace {

bool Removable(const BinaryImage& image, int x, int y, bool firstPass) {
  const auto p = Ring(image, x, y);  // p[0] = P2 (north) ... p[7] = P9 (north-west)
  int count = 0, transitions = 0;
  for (int i = 0; i < 8; ++i) {
    count += p[i];
    transitions += !p[i] && p[(i + 1) % 8];
  }
  if (count < 2 || count > 6 || transitions != 1) {
    return false;
  }
  const bool a = firstPass ? !(p[0] && p[2] && p[4]) : !(p[0] && p[2] && p[6]);
  const bool b = firstPass ? !(p[2] && p[4] && p[6]) : !(p[0] && p[4] && p[6]);
  return a && b;
}

// One sub-iteration over the candidates (set pixels on an edge); afterwards the candidates are the ones kept
// and the set neighbours of the removed ones, the only pixels whose verdict can change.
bool ThinStep(BinaryImage& image, bool firstPass, std::vector<int>& candidates, std::vector<std::uint8_t>& listed) {
  std::vector<int> removed;
  for (int index : candidates) {
    if (Removable(image, index % image.width, index / image.width, firstPass)) {
      removed.push_back(index);
    }
  }
  for (int index : removed) {
    image.bits[index] = 0;
  }
  std::vector<int> next;
  next.reserve(candidates.size());
  std::fill(listed.begin(), listed.end(), 0);
  auto add = [&](int index) {
    if (image.bits[index] && !listed[index]) {
      listed[index] = 1;
      next.push_back(index);
    }
  };
  for (int index : candidates) {
    add(index);
  }
  for (int index : removed) {
    const int x = index % image.width, y = index / image.width;
    for (int i = 0; i < 8; ++i) {
      const int nx = x + kRingX[i], ny = y + kRingY[i];
      if (nx >= 0 && ny >= 0 && nx < image.width && ny < image.height) add(ny * image.width + nx);
    }
  }
  candidates = std::move(next);
  return !removed.empty();
}

}  // namespace

BinaryImage Thin(const BinaryImage& ridges) {
  BinaryImage image = ridges;
  std::vector<int> candidates;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (!image.at(x, y)) continue;
      bool edge = false;
      for (int i = 0; i < 8 && !edge; ++i) edge = !image.at(x + kRingX[i], y + kRingY[i]);
      if (edge) candidates.push_back(y * image.width + x);
    }
  }
  std::vector<std::uint8_t> listed(image.bits.size(), 0);
  bool changed = true;
  while (changed) {
    changed = ThinStep(image, true, candidates, listed);
    changed = ThinStep(image, false, candidates, listed) || changed;
  }
  return image;
}

}  // namespace fpgen
