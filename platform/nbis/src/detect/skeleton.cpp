#include "detect/skeleton.h"

#include <cstdlib>

namespace sarn::nbis::detect {
namespace {

bool Set(const Grid<uint8_t>& g, int x, int y) { return g.Contains(x, y) && g.At(x, y) != 0; }

// A grid of 0s and 1s as rows of bits, 64 pixels a word, bit i of word k holding pixel 64 k + i.
class BitRows {
 public:
  using Word = uint64_t;
  static constexpr int kBits = 64;

  BitRows(int width, int height) : width_(width), words_((width + kBits - 1) / kBits), bits_(size_t(words_) * height) {}

  int Words() const { return words_; }
  Word* Row(int y) { return &bits_[size_t(y) * words_]; }
  const Word* Row(int y) const { return &bits_[size_t(y) * words_]; }
  // Sets the bits of row y where the row of bytes holds the value, but for the first and last pixel.
  void SetRow(int y, const uint8_t* bytes, uint8_t value) {
    Word* row = Row(y);
    for (int x = 1; x + 1 < width_; ++x) row[x / kBits] |= Word(bytes[x] == value) << (x % kBits);
  }
  // 1 where a bit is set, else 0.
  Grid<uint8_t> ToGrid() const {
    Grid<uint8_t> grid(width_, int(bits_.size() / size_t(words_)), 0);
    for (int y = 0; y < grid.height; ++y) {
      uint8_t* out = &grid.cells[size_t(y) * width_];
      for (int k = 0; k < words_; ++k)
        for (Word word = Row(y)[k]; word != 0; word &= word - 1) out[k * kBits + __builtin_ctzll(word)] = 1;
    }
    return grid;
  }

 private:
  int width_;
  int words_;
  std::vector<Word> bits_;
};

// Every pixel's neighbour towards +x (east) or -x (west) along a row of bits, outside the row 0.
BitRows::Word East(const BitRows::Word* row, int k, int words) {
  return (row[k] >> 1) | (k + 1 < words ? row[k + 1] << (BitRows::kBits - 1) : 0);
}
BitRows::Word West(const BitRows::Word* row, int k) {
  return (row[k] << 1) | (k > 0 ? row[k - 1] >> (BitRows::kBits - 1) : 0);
}

// Per bit, whether at least one (one) and at least two (two) of the words added so far have it set.
struct SetCount {
  BitRows::Word one = 0;
  BitRows::Word two = 0;

  template <typename... Words>
  static SetCount Of(Words... words) {
    SetCount count;
    ((count.two |= count.one & words, count.one |= words), ...);
    return count;
  }
};

// One sub-pass of two-pass parallel thinning, 64 pixels at a time: a set pixel goes when it has two to six set
// neighbours in one run around it, and keeps neither the north-east nor the south-west corner (first sub-pass) or
// the other two (second) closed. Every decision reads the grid as it was before the sub-pass. Returns whether
// anything went.
template <bool First>
bool ThinPass(const BitRows& before, BitRows& after, int height) {
  using Word = BitRows::Word;
  const int words = before.Words();
  Word removedAny = 0;
  for (int y = 1; y + 1 < height; ++y) {
    const Word* up = before.Row(y - 1);
    const Word* mid = before.Row(y);
    const Word* down = before.Row(y + 1);
    Word* out = after.Row(y);
    for (int k = 0; k < words; ++k) {
      if (!mid[k]) {
        out[k] = 0;
        continue;
      }
      // Neighbours in cycle order: above, then clockwise.
      const Word n = up[k], ne = East(up, k, words), e = East(mid, k, words), se = East(down, k, words);
      const Word s = down[k], sw = West(down, k), w = West(mid, k), nw = West(up, k);
      const SetCount set = SetCount::Of(n, ne, e, se, s, sw, w, nw);
      const SetCount clear = SetCount::Of(~n, ~ne, ~e, ~se, ~s, ~sw, ~w, ~nw);
      // A run of set neighbours starts after each clear one followed by a set one.
      const SetCount runs = SetCount::Of(~n & ne, ~ne & e, ~e & se, ~se & s, ~s & sw, ~sw & w, ~w & nw, ~nw & n);
      const Word oneRun = runs.one & ~runs.two;
      const Word corners = First ? ~(n & e & s) & ~(e & s & w) : ~(n & e & w) & ~(n & s & w);
      const Word removed = mid[k] & set.two & clear.two & oneRun & corners;
      out[k] = mid[k] & ~removed;
      removedAny |= removed;
    }
  }
  return removedAny != 0;
}

}  // namespace

int NeighbourMask(const Grid<uint8_t>& skeleton, Pixel p) {
  int mask = 0;
  for (int i = 0; i < 8; ++i)
    if (Set(skeleton, p.x + kNeighbours[i].x, p.y + kNeighbours[i].y)) mask |= 1 << i;
  return mask;
}

Grid<uint8_t> Thin(const Grid<uint8_t>& binary, uint8_t ridgeValue) {
  const int w = binary.width, h = binary.height;
  BitRows before(w, h), after(w, h);
  for (int y = 1; y + 1 < h; ++y) before.SetRow(y, &binary.cells[size_t(y) * w], ridgeValue);
  for (bool changed = true; changed;) {
    changed = ThinPass<true>(before, after, h);
    std::swap(before, after);
    changed = ThinPass<false>(before, after, h) || changed;
    std::swap(before, after);
  }
  return before.ToGrid();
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
