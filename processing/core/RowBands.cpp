#include "core/RowBands.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "core/UsableCores.h"

namespace sarn::core {
namespace {

// A worker keeps looking for the next call this long before it sleeps: the passes of one image follow each other
// closely, and waking a sleeping thread costs more than most bands take.
constexpr auto kSpinBeforeSleep = std::chrono::microseconds(200);
// While the pool is kept ready, a worker looks this long at most before it sleeps all the same.
constexpr auto kLongestReadyWait = std::chrono::milliseconds(20);
// The caller waits for the last bands this many pauses before it gives its core to others.
constexpr int kSpinsBeforeYield = 20000;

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

void Relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

struct RowBandPool::Call {
  const BandBody* body = nullptr;
  std::uint64_t generation = 0;
  int rows = 0;
  int bandRows = 0;
  int bands = 0;
  unsigned helpers = 0;  // workers that may join this call
  std::atomic<int> nextBand{0};
  std::atomic<int> finishedBands{0};
  std::atomic<unsigned> joined{0};
  std::mutex failureMutex;
  std::exception_ptr failure;  // under failureMutex
};

RowBandPool::RowBandPool(unsigned workers) : workers_(workers), limit_(workers + 1) {
  threads_.reserve(workers);
  for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this, i] { WorkerLoop(i); });
}

RowBandPool::~RowBandPool() {
  {
    std::lock_guard lock(sleepMutex_);
    stop_.store(true);
  }
  wake_.notify_all();
  unpark_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void RowBandPool::RunBands(Call& call) {
  InsideBand inside;
  for (;;) {
    const int band = call.nextBand.fetch_add(1);
    if (band >= call.bands) return;
    const int first = band * call.bandRows;
    const int end = std::min(call.rows, first + call.bandRows);
    try {
      (*call.body)(first, end);
    } catch (...) {
      std::lock_guard lock(call.failureMutex);
      if (!call.failure) call.failure = std::current_exception();
    }
    call.finishedBands.fetch_add(1, std::memory_order_acq_rel);
  }
}

unsigned RowBandPool::Sleeping() const {
  std::lock_guard lock(sleepMutex_);
  return sleepers_;
}

bool RowBandPool::Parked(unsigned index) const { return Workers() - index <= parked_.load(); }

void RowBandPool::ParkOne() {
  std::lock_guard lock(sleepMutex_);
  parked_.fetch_add(1);
}

void RowBandPool::UnparkOne() {
  {
    std::lock_guard lock(sleepMutex_);
    parked_.fetch_sub(1);
  }
  unpark_.notify_all();
}

// True when a call newer than `seen` was published, false when the pool stops. A parked worker sleeps until it is
// let go, then looks for calls again.
bool RowBandPool::WaitForCall(std::uint64_t seen, unsigned index) {
  for (;;) {
    const auto start = std::chrono::steady_clock::now();
    const auto spinUntil = start + kSpinBeforeSleep;
    // Kept ready, the worker looks on past the spin, yielding its core to any other thread that wants it.
    const auto lookUntil = [&] { return ready_.load() > 0 ? start + kLongestReadyWait : spinUntil; };
    for (auto now = start; !Parked(index) && now < lookUntil(); now = std::chrono::steady_clock::now()) {
      if (stop_.load()) return false;
      if (generation_.load(std::memory_order_acquire) != seen) return true;
      if (now < spinUntil) {
        for (int i = 0; i < 64; ++i) Relax();
      } else {
        std::this_thread::yield();
      }
    }
    if (!Parked(index)) break;
    std::unique_lock lock(sleepMutex_);
    unpark_.wait(lock, [&] { return stop_.load() || !Parked(index); });
    if (stop_.load()) return false;
  }
  std::unique_lock lock(sleepMutex_);
  ++sleepers_;
  wake_.wait(lock, [&] { return stop_.load() || generation_.load(std::memory_order_acquire) != seen; });
  --sleepers_;
  return !stop_.load();
}

void RowBandPool::JoinCall(std::uint64_t generation) {
  // Sequentially consistent with the caller's withdrawal: either it sees this visitor, or this visitor sees no call.
  visitors_.fetch_add(1);
  Call* call = call_.load();
  if (call != nullptr && call->generation == generation &&
      call->joined.fetch_add(1, std::memory_order_acq_rel) < call->helpers) {
    RunBands(*call);
  }
  visitors_.fetch_sub(1);
}

void RowBandPool::WorkerLoop(unsigned index) {
  std::uint64_t seen = 0;
  while (WaitForCall(seen, index)) {
    seen = generation_.load(std::memory_order_acquire);
    JoinCall(seen);
  }
}

void RowBandPool::ForEachBand(int rows, int minRows, const BandBody& body) {
  if (rows <= 0) return;
  const int bandRows = std::max(1, minRows);
  const unsigned threads = std::min<unsigned>(limit_.load(), Workers() + 1 - std::min(parked_.load(), Workers()));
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
  call.generation = generation_.load() + 1;
  call_.store(&call, std::memory_order_release);
  generation_.store(call.generation, std::memory_order_release);
  {
    std::lock_guard lock(sleepMutex_);
    if (sleepers_ > 0) wake_.notify_all();
  }
  RunBands(call);
  for (int spins = 0; call.finishedBands.load(std::memory_order_acquire) != call.bands; ++spins) {
    spins < kSpinsBeforeYield ? Relax() : std::this_thread::yield();
  }
  // Workers that saw this call may still be reading it: it lives until the last has gone.
  call_.store(nullptr);
  while (visitors_.load() != 0) std::this_thread::yield();
  std::exception_ptr failure;
  {
    std::lock_guard lock(call.failureMutex);
    failure = call.failure;
  }
  if (failure) std::rethrow_exception(failure);
}

KeepBandsReady::KeepBandsReady(RowBandPool& pool) : pool_(pool) { pool_.ready_.fetch_add(1); }

KeepBandsReady::~KeepBandsReady() { pool_.ready_.fetch_sub(1); }

BesideBands::BesideBands(RowBandPool& pool) : pool_(pool), previous_(tInsideBand) {
  tInsideBand = true;
  pool_.ParkOne();
}

BesideBands::~BesideBands() {
  pool_.UnparkOne();
  tInsideBand = previous_;
}

RowBandPool& SharedRowBands() {
  static RowBandPool pool(UsableCores() - 1);
  return pool;
}

void ForEachRowBand(int rows, int minRows, const BandBody& body) { SharedRowBands().ForEachBand(rows, minRows, body); }

}  // namespace sarn::core
