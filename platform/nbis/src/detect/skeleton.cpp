#include "detect/skeleton.h"

#include <cstdlib>

namespace sarn::nbis::detect {
namespace {

bool Set(const Grid<uint8_t>& g, int x, int y) { return g.Contains(x, y) && g.At(x, y) != 0; }

}  // namespace

int NeighbourMask(const Grid<uint8_t>& skeleton, Pixel p) {
  int mask = 0;
  for (int i = 0; i < 8; ++i)
    if (Set(skeleton, p.x + kNeighbours[i].x, p.y + kNeighbours[i].y)) mask |= 1 << i;
  return mask;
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

// NeighbourMask, read straight from the grid away from its border.
int NeighboursOf(const Grid<uint8_t>& skeleton, Pixel p) {
  if (p.x < 1 || p.y < 1 || p.x + 1 >= skeleton.width || p.y + 1 >= skeleton.height) return NeighbourMask(skeleton, p);
  return InteriorNeighbourMask(&skeleton.cells[size_t(p.y) * skeleton.width + p.x], skeleton.width);
}

}  // namespace

std::array<Walk, 2> WalkSkeleton(const Grid<uint8_t>& skeleton, const Grid<int>& stop, Pixel start, Pixel first,
                                 std::array<int, 2> maxSteps) {
  std::array<Walk, 2> walks;
  std::array<bool, 2> done{false, false};
  std::array<Pixel, 3> recent{start, start, start};
  Pixel prev = start, cur = first;
  for (int steps = 1;; ++steps) {
    const bool atStop = !(cur == start) && stop.At(cur.x, cur.y) >= 0;
    for (size_t i = 0; i < 2; ++i)
      if (!done[i] && (atStop || steps >= maxSteps[i])) walks[i] = Walk{cur, steps, atStop}, done[i] = true;
    if (done[0] && done[1]) break;
    Pixel next{-1, -1};
    int rank = 3;
    const int mask = NeighboursOf(skeleton, cur);
    for (int i = 0; i < 8; ++i) {
      Pixel n{cur.x + kNeighbours[i].x, cur.y + kNeighbours[i].y};
      if (!(mask & (1 << i)) || n == prev || n == start) continue;
      if (n == recent[0] || n == recent[1] || n == recent[2]) continue;
      int r = (Adjacent(n, prev) ? 2 : 0) + (i % 2);
      if (r < rank) rank = r, next = n;
    }
    if (next.x < 0) {  // the skeleton ends here
      for (size_t i = 0; i < 2; ++i)
        if (!done[i]) walks[i] = Walk{cur, steps, false};
      break;
    }
    recent = {recent[1], recent[2], prev};
    prev = cur;
    cur = next;
  }
  return walks;
}

}  // namespace sarn::nbis::detect
