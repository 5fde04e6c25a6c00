#include "detect/skeleton.h"

#include <cstdlib>

namespace sarn::nbis::detect {
namespace {

bool Set(const Grid<uint8_t>& g, int x, int y) { return g.Contains(x, y) && g.At(x, y) != 0; }

// One sub-pass of two-pass parallel thinning; returns whether anything was removed.
bool ThinPass(Grid<uint8_t>& g, std::vector<Pixel>& pixels, bool first, std::vector<Pixel>& removed) {
  removed.clear();
  for (const Pixel& p : pixels) {
    if (!g.At(p.x, p.y)) continue;
    int mask = NeighbourMask(g, p);
    int count = NeighbourCount(mask);
    if (count < 2 || count > 6 || RunCount(mask) != 1) continue;
    bool n = mask & 1, e = mask & 4, s = mask & 16, w = mask & 64;
    bool removable = first ? (!(n && e && s) && !(e && s && w)) : (!(n && e && w) && !(n && s && w));
    if (removable) removed.push_back(p);
  }
  for (const Pixel& p : removed) g.At(p.x, p.y) = 0;
  return !removed.empty();
}

}  // namespace

int NeighbourMask(const Grid<uint8_t>& skeleton, Pixel p) {
  int mask = 0;
  for (int i = 0; i < 8; ++i)
    if (Set(skeleton, p.x + kNeighbours[i].x, p.y + kNeighbours[i].y)) mask |= 1 << i;
  return mask;
}

int RunCount(int mask) {
  int runs = 0;
  for (int i = 0; i < 8; ++i)
    if (!(mask & (1 << i)) && (mask & (1 << ((i + 1) % 8)))) ++runs;
  return mask == 0xFF ? 0 : runs;
}

Grid<uint8_t> Thin(const Grid<uint8_t>& binary, uint8_t ridgeValue) {
  Grid<uint8_t> g(binary.width, binary.height, 0);
  std::vector<Pixel> pixels;
  for (int y = 1; y + 1 < binary.height; ++y)
    for (int x = 1; x + 1 < binary.width; ++x)
      if (binary.At(x, y) == ridgeValue) {
        g.At(x, y) = 1;
        pixels.push_back(Pixel{x, y});
      }
  std::vector<Pixel> removed;
  for (bool changed = true; changed;) {
    changed = ThinPass(g, pixels, true, removed);
    changed = ThinPass(g, pixels, false, removed) || changed;
    std::erase_if(pixels, [&](const Pixel& p) { return !g.At(p.x, p.y); });
  }
  return g;
}

std::vector<Pixel> BranchStarts(const Grid<uint8_t>& skeleton, Pixel p) {
  int mask = NeighbourMask(skeleton, p);
  std::vector<Pixel> starts;
  if (mask == 0 || mask == 0xFF) return starts;
  int begin = 0;
  while (mask & (1 << begin)) ++begin;  // a gap position: runs start after it
  for (int k = 1; k <= 8; ++k) {
    int i = (begin + k) % 8;
    if (!(mask & (1 << i)) || (mask & (1 << ((i + 7) % 8)))) continue;  // not the start of a run
    int chosen = i;
    for (int j = i; mask & (1 << j); j = (j + 1) % 8)
      if (j % 2 == 0) {
        chosen = j;
        break;
      }
    starts.push_back(Pixel{p.x + kNeighbours[chosen].x, p.y + kNeighbours[chosen].y});
  }
  return starts;
}

namespace {

bool Adjacent(Pixel a, Pixel b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; }

}  // namespace

Walk WalkSkeleton(const Grid<uint8_t>& skeleton, const Grid<int>& stop, Pixel start, Pixel first, int maxSteps) {
  Walk walk{first, 1, false};
  std::array<Pixel, 3> recent{start, start, start};
  Pixel prev = start, cur = first;
  for (;;) {
    if (!(cur == start) && stop.At(cur.x, cur.y) >= 0) {
      walk.hitStop = true;
      break;
    }
    if (walk.steps >= maxSteps) break;
    Pixel next{-1, -1};
    int rank = 3;
    for (int i = 0; i < 8; ++i) {
      Pixel n{cur.x + kNeighbours[i].x, cur.y + kNeighbours[i].y};
      if (!Set(skeleton, n.x, n.y) || n == prev || n == start) continue;
      if (n == recent[0] || n == recent[1] || n == recent[2]) continue;
      int r = (Adjacent(n, prev) ? 2 : 0) + (i % 2);
      if (r < rank) rank = r, next = n;
    }
    if (next.x < 0) break;
    recent = {recent[1], recent[2], prev};
    prev = cur;
    cur = next;
    ++walk.steps;
    walk.end = cur;
  }
  walk.end = cur;
  return walk;
}

}  // namespace sarn::nbis::detect
