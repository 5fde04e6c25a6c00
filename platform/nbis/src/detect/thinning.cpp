// Two-pass parallel thinning on rows of bits, 64 pixels at a time.
#include "detect/skeleton.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace sarn::nbis::detect {
namespace {

using Word = uint64_t;
constexpr int kBits = 64;

// A grid of 0s and 1s as rows of bits, bit i of word k holding pixel 64 k + i.
class BitRows {
 public:
  BitRows(int width, int height)
      : width_(width), height_(height), words_((width + kBits - 1) / kBits), bits_(size_t(words_) * height) {}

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
    Grid<uint8_t> grid(width_, height_, 0);
    for (int y = 0; y < height_; ++y) {
      uint8_t* out = &grid.cells[size_t(y) * width_];
      for (int k = 0; k < words_; ++k)
        for (Word word = Row(y)[k]; word != 0; word &= word - 1) out[k * kBits + __builtin_ctzll(word)] = 1;
    }
    return grid;
  }

 private:
  int width_;
  int height_;
  int words_;
  std::vector<Word> bits_;
};

// Every pixel's neighbour towards +x (east) or -x (west) along a row of bits, outside the row 0.
Word East(const Word* row, int k, int words) { return (row[k] >> 1) | (k + 1 < words ? row[k + 1] << (kBits - 1) : 0); }
Word West(const Word* row, int k) { return (row[k] << 1) | (k > 0 ? row[k - 1] >> (kBits - 1) : 0); }

// Per bit, whether at least one (one) and at least two (two) of the words have it set.
struct SetCount {
  Word one = 0;
  Word two = 0;

  template <typename... Words>
  static SetCount Of(Words... words) {
    SetCount count;
    ((count.two |= count.one & words, count.one |= words), ...);
    return count;
  }
};

// The pixels of word k of row y that a sub-pass removes: set pixels with two to six set neighbours in one run
// around them that keep neither the north-east nor the south-west corner (first sub-pass) or the other two
// (second) closed.
template <bool First>
Word Removed(const Word* up, const Word* mid, const Word* down, int k, int words) {
  // Neighbours in cycle order: above, then clockwise.
  const Word n = up[k], ne = East(up, k, words), e = East(mid, k, words), se = East(down, k, words);
  const Word s = down[k], sw = West(down, k), w = West(mid, k), nw = West(up, k);
  const SetCount set = SetCount::Of(n, ne, e, se, s, sw, w, nw);
  const SetCount clear = SetCount::Of(~n, ~ne, ~e, ~se, ~s, ~sw, ~w, ~nw);
  // A run of set neighbours starts after each clear one followed by a set one.
  const SetCount runs = SetCount::Of(~n & ne, ~ne & e, ~e & se, ~se & s, ~s & sw, ~sw & w, ~w & nw, ~nw & n);
  const Word oneRun = runs.one & ~runs.two;
  const Word corners = First ? ~(n & e & s) & ~(e & s & w) : ~(n & e & w) & ~(n & s & w);
  return mid[k] & set.two & clear.two & oneRun & corners;
}

// The thinning's state: the grid before and after the current sub-pass, and per row whether a sub-pass removed
// any of its pixels, for the last three sub-passes.
class Thinning {
 public:
  Thinning(const Grid<uint8_t>& binary, uint8_t ridgeValue)
      : height_(binary.height), before_(binary.width, binary.height), after_(binary.width, binary.height) {
    for (std::vector<uint8_t>& flags : changed_) flags.assign(size_t(height_), 0);
    for (int y = 1; y + 1 < height_; ++y) before_.SetRow(y, &binary.cells[size_t(y) * binary.width], ridgeValue);
  }

  // Removes at once every pixel the sub-pass removes from the grid before it; returns whether any went. A
  // sub-pass takes a few tens of microseconds: waking other threads for it would cost more than it saves.
  template <bool First>
  bool SubPass() {
    bool removed = false;
    for (int y = 1; y + 1 < height_; ++y) removed = SubPassRow<First>(y) || removed;
    std::swap(before_, after_);
    ++pass_;
    return removed;
  }

  Grid<uint8_t> Skeleton() const { return before_.ToGrid(); }

 private:
  // Whether nothing on row y or the rows beside it changed in the two sub-passes before this one: the sub-pass of
  // the same kind then removed nothing from row y, and removes nothing now.
  bool Settled(int y) const {
    if (pass_ < 2) return false;
    const std::vector<uint8_t>& last = changed_[(pass_ + 2) % 3];
    const std::vector<uint8_t>& beforeLast = changed_[(pass_ + 1) % 3];
    for (int row = y - 1; row <= y + 1; ++row)
      if (last[size_t(row)] | beforeLast[size_t(row)]) return false;
    return true;
  }

  template <bool First>
  bool SubPassRow(int y) {
    const int words = before_.Words();
    const Word* up = before_.Row(y - 1);
    const Word* mid = before_.Row(y);
    const Word* down = before_.Row(y + 1);
    Word* out = after_.Row(y);
    Word removedAny = 0;
    if (Settled(y)) {
      std::copy(mid, mid + words, out);
    } else {
      for (int k = 0; k < words; ++k) {
        const Word removed = mid[k] ? Removed<First>(up, mid, down, k, words) : 0;
        out[k] = mid[k] & ~removed;
        removedAny |= removed;
      }
    }
    changed_[pass_ % 3][size_t(y)] = removedAny != 0;
    return removedAny != 0;
  }

  int height_;
  BitRows before_;
  BitRows after_;
  std::array<std::vector<uint8_t>, 3> changed_;
  int pass_ = 0;
};

}  // namespace

Grid<uint8_t> Thin(const Grid<uint8_t>& binary, uint8_t ridgeValue) {
  Thinning thinning(binary, ridgeValue);
  for (bool changed = true; changed;) {
    changed = thinning.SubPass<true>();
    changed = thinning.SubPass<false>() || changed;
  }
  return thinning.Skeleton();
}

}  // namespace sarn::nbis::detect
