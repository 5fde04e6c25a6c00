#include "detect/c_outputs.h"

#include <cstdlib>
#include <cstring>

namespace sarn::nbis::detect {
namespace {

template <typename T>
T* CopyCells(const Grid<T>& grid) {
  size_t bytes = grid.cells.size() * sizeof(T);
  auto* out = static_cast<T*>(std::malloc(bytes ? bytes : 1));
  if (out && bytes) std::memcpy(out, grid.cells.data(), bytes);
  return out;
}

}  // namespace

int* MallocCopy(const Grid<int>& grid) { return CopyCells(grid); }
uint8_t* MallocCopy(const Grid<uint8_t>& grid) { return CopyCells(grid); }

MINUTIAE* MallocMinutiae(const std::vector<core::Minutia>& minutiae) {
  auto* list = static_cast<MINUTIAE*>(std::calloc(1, sizeof(MINUTIAE)));
  if (!list) return nullptr;
  int alloc = minutiae.empty() ? 1 : int(minutiae.size());
  list->list = static_cast<MINUTIA**>(std::calloc(size_t(alloc), sizeof(MINUTIA*)));
  if (!list->list) {
    std::free(list);
    return nullptr;
  }
  list->alloc = alloc;
  for (const core::Minutia& d : minutiae) {
    auto* m = static_cast<MINUTIA*>(std::calloc(1, sizeof(MINUTIA)));
    if (!m) {
      free_minutiae(list);
      return nullptr;
    }
    m->x = m->ex = d.x;
    m->y = m->ey = d.y;
    m->direction = d.angle.DetectorSteps();
    m->reliability = d.reliability;
    m->type = DetectorTypeOf(d.kind);
    list->list[list->num++] = m;
  }
  return list;
}

}  // namespace sarn::nbis::detect
