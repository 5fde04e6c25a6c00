// Runs work(0) .. work(count - 1) on a few threads; each index runs once, in no particular order.
#pragma once

#include <functional>

namespace sarn::calibrate {

void ParallelFor(int count, int threads, const std::function<void(int)>& work);

// The calibration's worker threads: the machine's cores, at most four.
int WorkerThreads();

}  // namespace sarn::calibrate
