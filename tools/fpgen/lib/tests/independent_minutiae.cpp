#include "independent_minutiae.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <queue>

namespace fpgen::testing {
namespace {

constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};  // N, NE, E, SE, S, SW, W, NW
constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr int kNearSteps = 6;
constexpr int kFarSteps = 9;

struct Grid {
  int width, height;
  std::vector<std::uint8_t> v;
  int at(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height ? v[y * width + x] : 0; }
};

void GuoHall(Grid& g) {
  bool changed = true;
  while (changed) {
    changed = false;
    for (int pass = 0; pass < 2; ++pass) {
      std::vector<int> gone;
      for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
          if (!g.at(x, y)) continue;
          int p[8];
          for (int i = 0; i < 8; ++i) p[i] = g.at(x + kDx[i], y + kDy[i]);
          const int p2 = p[0], p3 = p[1], p4 = p[2], p5 = p[3], p6 = p[4], p7 = p[5], p8 = p[6], p9 = p[7];
          const int c = (!p2 && (p3 || p4)) + (!p4 && (p5 || p6)) + (!p6 && (p7 || p8)) + (!p8 && (p9 || p2));
          const int n1 = (p9 || p2) + (p3 || p4) + (p5 || p6) + (p7 || p8);
          const int n2 = (p2 || p3) + (p4 || p5) + (p6 || p7) + (p8 || p9);
          const int n = std::min(n1, n2);
          const int m = pass == 0 ? ((p6 || p7 || !p9) && p8) : ((p2 || p3 || !p5) && p4);
          if (c == 1 && n >= 2 && n <= 3 && !m) gone.push_back(y * g.width + x);
        }
      }
      for (int i : gone) g.v[i] = 0;
      changed = changed || !gone.empty();
    }
  }
}

int Transitions(const Grid& g, int x, int y) {
  int t = 0;
  for (int i = 0; i < 8; ++i) t += !g.at(x + kDx[i], y + kDy[i]) && g.at(x + kDx[(i + 1) % 8], y + kDy[(i + 1) % 8]);
  return t;
}

double IsoDegrees(double dx, double dy) {
  double a = std::atan2(-dy, dx) * 180.0 / std::numbers::pi;
  return a < 0 ? a + 360.0 : a;
}

// Skeleton pixels kNearSteps..kFarSteps steps from (x, y) along the skeleton, grouped into branches (connected
// groups among themselves); the mean offset of each branch.
std::vector<std::pair<double, double>> Branches(const Grid& g, int x, int y) {
  std::vector<int> steps(g.v.size(), -1);
  std::queue<int> queue;
  steps[y * g.width + x] = 0;
  queue.push(y * g.width + x);
  std::vector<int> ring;
  while (!queue.empty()) {
    const int p = queue.front();
    queue.pop();
    const int px = p % g.width, py = p / g.width;
    if (steps[p] >= kNearSteps) ring.push_back(p);
    if (steps[p] == kFarSteps) continue;
    for (int i = 0; i < 8; ++i) {
      const int nx = px + kDx[i], ny = py + kDy[i];
      if (g.at(nx, ny) && steps[ny * g.width + nx] < 0) {
        steps[ny * g.width + nx] = steps[p] + 1;
        queue.push(ny * g.width + nx);
      }
    }
  }
  std::vector<int> group(ring.size(), -1);
  std::vector<std::pair<double, double>> branches;
  for (std::size_t start = 0; start < ring.size(); ++start) {
    if (group[start] >= 0) continue;
    const int id = static_cast<int>(branches.size());
    double sx = 0, sy = 0;
    int count = 0;
    std::vector<std::size_t> stack{start};
    group[start] = id;
    while (!stack.empty()) {
      const std::size_t a = stack.back();
      stack.pop_back();
      sx += ring[a] % g.width - x;
      sy += ring[a] / g.width - y;
      ++count;
      for (std::size_t b = 0; b < ring.size(); ++b) {
        if (group[b] < 0 && std::abs(ring[a] % g.width - ring[b] % g.width) <= 1 &&
            std::abs(ring[a] / g.width - ring[b] / g.width) <= 1) {
          group[b] = id;
          stack.push_back(b);
        }
      }
    }
    branches.push_back({sx / count, sy / count});
  }
  return branches;
}

double MeasureAngle(const Grid& g, int x, int y, MinutiaType type) {
  const auto branches = Branches(g, x, y);
  if (type == MinutiaType::Ending) {
    return branches.size() == 1 ? IsoDegrees(branches[0].first, branches[0].second) : -1.0;
  }
  if (branches.size() != 3) return -1.0;
  double best = -2.0;
  double angle = -1.0;
  for (int i = 0; i < 3; ++i) {
    const auto& u = branches[i];
    const auto& v = branches[(i + 1) % 3];
    const double lu = std::hypot(u.first, u.second), lv = std::hypot(v.first, v.second);
    const double c = (u.first * v.first + u.second * v.second) / (lu * lv);
    if (c > best) {
      best = c;
      angle = IsoDegrees(u.first / lu + v.first / lv, u.second / lu + v.second / lv);
    }
  }
  return angle;
}

}  // namespace

std::vector<FoundMinutia> FindSkeletonMinutiae(const GreyImage& clean) {
  Grid g{clean.width, clean.height, std::vector<std::uint8_t>(clean.pixels.size())};
  for (std::size_t i = 0; i < clean.pixels.size(); ++i) g.v[i] = clean.pixels[i] < 128;
  GuoHall(g);
  std::vector<FoundMinutia> found;
  for (int y = 0; y < g.height; ++y) {
    for (int x = 0; x < g.width; ++x) {
      if (!g.at(x, y)) continue;
      const int t = Transitions(g, x, y);
      if (t != 1 && t != 3) continue;
      const MinutiaType type = t == 1 ? MinutiaType::Ending : MinutiaType::Bifurcation;
      found.push_back({x, y, type, MeasureAngle(g, x, y, type)});
    }
  }
  return found;
}

double AngleDifference(double a, double b) {
  const double d = std::fmod(std::abs(a - b), 360.0);
  return std::min(d, 360.0 - d);
}

}  // namespace fpgen::testing
