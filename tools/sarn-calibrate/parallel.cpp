#include "parallel.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "core/UsableCores.h"

namespace sarn::calibrate {

namespace {
constexpr int kMaxWorkerThreads = 4;
}  // namespace

int WorkerThreads() { return std::clamp(int(sarn::core::UsableCores()), 1, kMaxWorkerThreads); }

void ParallelFor(int count, int threads, const std::function<void(int)>& work) {
  threads = std::clamp(threads, 1, std::max(count, 1));
  std::atomic<int> next{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t)
    workers.emplace_back([&] {
      for (int i = next++; i < count; i = next++) work(i);
    });
  for (std::thread& worker : workers) worker.join();
}

}  // namespace sarn::calibrate
