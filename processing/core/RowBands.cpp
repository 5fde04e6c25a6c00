#include "core/RowBands.h"

#include <algorithm>
#include <atomic>

namespace sarn::core {
namespace {

thread_local bool tInsideBand = false;

// Marks the current thread as running a band for as long as it lives.
class InsideBand {
 public:
  InsideBand() : previous_(tInsideBand) { tInsideBand = true; }
  ~InsideBand() { tInsideBand = previous_; }
  InsideBand(const InsideBand&) = delete;
  InsideBand& operator=(const InsideBand&) = delete;

 private:
  bool previous_;
};

void RunInline(int rows, const BandBody& body) {
  InsideBand inside;
  body(0, rows);
}

}  // namespace

struct RowBandPool::Call {
  const BandBody* body = nullptr;
  int rows = 0;
  int bandRows = 0;
  int bands = 0;
  unsigned helpers = 0;            // workers that may join this call
  std::atomic<int> nextBand{0};
  unsigned joined = 0;             // under mutex_
  unsigned active = 0;             // workers inside RunBands, under mutex_
  int finishedBands = 0;           // under mutex_
  std::exception_ptr failure;      // under mutex_
};

RowBandPool::RowBandPool(unsigned workers) : limit_(workers + 1) {
  threads_.reserve(workers);
  for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { WorkerLoop(); });
}

RowBandPool::~RowBandPool() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void RowBandPool::LimitThreads(unsigned threads) {
  std::lock_guard lock(mutex_);
  limit_ = threads;
}

void RowBandPool::RunBands(Call& call) {
  InsideBand inside;
  for (;;) {
    const int band = call.nextBand.fetch_add(1);
    if (band >= call.bands) return;
    const int first = band * call.bandRows;
    const int end = std::min(call.rows, first + call.bandRows);
    std::exception_ptr failure;
    try {
      (*call.body)(first, end);
    } catch (...) {
      failure = std::current_exception();
    }
    std::lock_guard lock(mutex_);
    if (failure && !call.failure) call.failure = failure;
    if (++call.finishedBands == call.bands) done_.notify_all();
  }
}

void RowBandPool::WorkerLoop() {
  unsigned long long seen = 0;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || (call_ != nullptr && generation_ != seen); });
    if (stop_) return;
    seen = generation_;
    Call& call = *call_;
    if (call.joined == call.helpers) continue;
    ++call.joined;
    ++call.active;
    lock.unlock();
    RunBands(call);
    lock.lock();
    if (--call.active == 0) done_.notify_all();
  }
}

void RowBandPool::ForEachBand(int rows, int minRows, const BandBody& body) {
  if (rows <= 0) return;
  unsigned limit = 0;
  {
    std::lock_guard lock(mutex_);
    limit = limit_;
  }
  const int bandRows = std::max(1, minRows);
  const unsigned threads = std::min<unsigned>(limit, Workers() + 1);
  if (tInsideBand || threads <= 1 || rows < 2 * bandRows) return RunInline(rows, body);
  std::unique_lock callLock(callMutex_, std::try_to_lock);
  if (!callLock.owns_lock()) return RunInline(rows, body);

  Call call;
  call.body = &body;
  call.rows = rows;
  // Several bands per thread even out uneven rows; each band keeps at least minRows rows.
  const int wanted = static_cast<int>(threads) * 4;
  call.bandRows = std::max(bandRows, (rows + wanted - 1) / wanted);
  call.bands = (rows + call.bandRows - 1) / call.bandRows;
  call.helpers = std::min<unsigned>(threads - 1, static_cast<unsigned>(call.bands - 1));
  {
    std::lock_guard lock(mutex_);
    call_ = &call;
    ++generation_;
  }
  wake_.notify_all();
  RunBands(call);
  std::unique_lock lock(mutex_);
  // A worker still inside RunBands reads the call: it lives until every one has left.
  done_.wait(lock, [&] { return call.finishedBands == call.bands && call.active == 0; });
  call_ = nullptr;
  const std::exception_ptr failure = call.failure;
  lock.unlock();
  if (failure) std::rethrow_exception(failure);
}

RowBandPool& SharedRowBands() {
  static RowBandPool pool(std::max(1u, std::thread::hardware_concurrency()) - 1);
  return pool;
}

void ForEachRowBand(int rows, int minRows, const BandBody& body) { SharedRowBands().ForEachBand(rows, minRows, body); }

}  // namespace sarn::core
