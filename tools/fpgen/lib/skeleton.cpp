#include "skeleton.h"

#include <array>
#include <cmath>

#include "neighbour_ring.h"

namespace fpgen {
namespace {

struct Step {
  int x, y;
};

// The next pixel of a walk along the skeleton: an unvisited neighbour, 4-neighbours first.
bool NextPixel(const BinaryImage& skeleton, const BinaryImage& visited, int x, int y, Step& next) {
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = pass; i < 8; i += 2) {
      const int nx = x + kRingX[i], ny = y + kRingY[i];
      if (skeleton.at(nx, ny) && !visited.at(nx, ny)) {
        next = {nx, ny};
        return true;
      }
    }
  }
  return false;
}

// Walks from (x, y) up to `length` pixels, marking what it visits; stops before a junction.
// Returns the walked pixels (the start included) and whether it stopped at a junction.
std::vector<Step> Walk(const BinaryImage& skeleton, BinaryImage& visited, int x, int y, int length,
                       bool& reachedJunction) {
  std::vector<Step> path{{x, y}};
  visited.set(x, y, true);
  reachedJunction = false;
  Step next{};
  while (static_cast<int>(path.size()) <= length && NextPixel(skeleton, visited, path.back().x, path.back().y, next)) {
    if (CrossingNumber(skeleton, next.x, next.y) >= 3) {
      reachedJunction = true;
      break;
    }
    visited.set(next.x, next.y, true);
    path.push_back(next);
  }
  return path;
}

}  // namespace

int CrossingNumber(const BinaryImage& skeleton, int x, int y) {
  const auto ring = Ring(skeleton, x, y);
  int changes = 0;
  for (int i = 0; i < 8; ++i) {
    changes += ring[i] != ring[(i + 1) % 8];
  }
  return changes / 2;
}

void PruneSpurs(BinaryImage& skeleton, int length) {
  for (int round = 0; round < 2; ++round) {
    BinaryImage visited{skeleton.width, skeleton.height, std::vector<std::uint8_t>(skeleton.bits.size(), 0)};
    for (int y = 0; y < skeleton.height; ++y) {
      for (int x = 0; x < skeleton.width; ++x) {
        if (!skeleton.at(x, y) || visited.at(x, y) || CrossingNumber(skeleton, x, y) != 1) {
          continue;
        }
        bool junction = false;
        const std::vector<Step> path = Walk(skeleton, visited, x, y, length, junction);
        const bool shortFree = !junction && static_cast<int>(path.size()) <= length;
        if (junction || shortFree) {
          for (const Step& s : path) {
            skeleton.set(s.x, s.y, false);
          }
        }
      }
    }
  }
}

namespace {

struct Direction {
  double x, y;
};

Direction Normalized(double x, double y) {
  const double length = std::hypot(x, y);
  return length > 0.0 ? Direction{x / length, y / length} : Direction{0.0, 0.0};
}

// The first pixel of each branch leaving a junction: one per run of set pixels on the ring, 4-neighbours first.
std::vector<Step> BranchStarts(const BinaryImage& skeleton, int x, int y) {
  const auto ring = Ring(skeleton, x, y);
  std::vector<Step> starts;
  for (int i = 0; i < 8; ++i) {
    if (!ring[i] || ring[(i + 7) % 8]) {
      continue;  // not the first pixel of a run
    }
    int chosen = i;
    for (int j = i; ring[j % 8] && j < i + 8; ++j) {
      if (j % 2 == 0) {
        chosen = j % 8;
        break;
      }
    }
    starts.push_back({x + kRingX[chosen], y + kRingY[chosen]});
  }
  return starts;
}

bool EndingDirection(const BinaryImage& skeleton, int x, int y, int traceLength, Direction& direction) {
  BinaryImage visited{skeleton.width, skeleton.height, std::vector<std::uint8_t>(skeleton.bits.size(), 0)};
  bool junction = false;
  const auto path = Walk(skeleton, visited, x, y, traceLength, junction);
  if (path.size() < 3) {
    return false;
  }
  direction = Normalized(path.back().x - x, path.back().y - y);
  return true;
}

bool BifurcationDirection(const BinaryImage& skeleton, int x, int y, int traceLength, Direction& direction) {
  const std::vector<Step> starts = BranchStarts(skeleton, x, y);
  if (starts.size() != 3) {
    return false;
  }
  BinaryImage visited{skeleton.width, skeleton.height, std::vector<std::uint8_t>(skeleton.bits.size(), 0)};
  visited.set(x, y, true);
  for (const Step& s : starts) {
    visited.set(s.x, s.y, true);
  }
  Direction branches[3];
  for (int b = 0; b < 3; ++b) {
    Step end = starts[b];
    Step next{};
    for (int step = 0; step < traceLength && NextPixel(skeleton, visited, end.x, end.y, next); ++step) {
      visited.set(next.x, next.y, true);
      end = next;
    }
    branches[b] = Normalized(end.x - x, end.y - y);
  }
  // The two branches of the Y are the pair closest in direction; the minutia points between them.
  int best = 0;
  double bestCos = -2.0;
  for (int b = 0; b < 3; ++b) {
    const Direction& u = branches[b];
    const Direction& v = branches[(b + 1) % 3];
    const double c = u.x * v.x + u.y * v.y;
    if (c > bestCos) {
      bestCos = c;
      best = b;
    }
  }
  const Direction& u = branches[best];
  const Direction& v = branches[(best + 1) % 3];
  direction = Normalized(u.x + v.x, u.y + v.y);
  return direction.x != 0.0 || direction.y != 0.0;
}

}  // namespace

std::vector<SkeletonMinutia> FindMinutiae(const BinaryImage& skeleton, int traceLength, double mergeDistance) {
  std::vector<SkeletonMinutia> found;
  for (int y = 0; y < skeleton.height; ++y) {
    for (int x = 0; x < skeleton.width; ++x) {
      if (!skeleton.at(x, y)) {
        continue;
      }
      const int crossing = CrossingNumber(skeleton, x, y);
      if (crossing != 1 && crossing != 3) {
        continue;
      }
      Direction direction{};
      const bool ending = crossing == 1;
      if (ending ? EndingDirection(skeleton, x, y, traceLength, direction)
                 : BifurcationDirection(skeleton, x, y, traceLength, direction)) {
        found.push_back({static_cast<double>(x), static_cast<double>(y),
                         ending ? MinutiaType::Ending : MinutiaType::Bifurcation, direction.x, direction.y});
      }
    }
  }
  std::vector<bool> dropped(found.size(), false);
  for (std::size_t i = 0; i < found.size(); ++i) {
    for (std::size_t j = i + 1; j < found.size() && !dropped[i]; ++j) {
      if (dropped[j] || std::hypot(found[i].x - found[j].x, found[i].y - found[j].y) >= mergeDistance) {
        continue;
      }
      dropped[j] = true;
      if (found[i].type != found[j].type) {
        dropped[i] = true;
      }
    }
  }
  std::vector<SkeletonMinutia> kept;
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (!dropped[i]) {
      kept.push_back(found[i]);
    }
  }
  return kept;
}

}  // namespace fpgen
