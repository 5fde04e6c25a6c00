#include "core/UsableCores.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace sarn::core {

unsigned UsableCores() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    const int count = CPU_COUNT(&allowed);
    if (count > 0) return static_cast<unsigned>(count);
  }
  // No mask to read (or more CPUs than the set holds): the machine's count.
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace sarn::core
