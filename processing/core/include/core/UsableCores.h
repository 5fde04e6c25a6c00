// How many cores this process may run on: the CPUs of the calling thread's affinity mask (what `taskset` or a
// container's cpuset leaves it), not every core of the machine. Threads sized by the machine's count would
// outnumber the cores they may use and take turns on them.
#pragma once

namespace sarn::core {

// At least 1.
unsigned UsableCores();

}  // namespace sarn::core
