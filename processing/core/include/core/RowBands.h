// Splits a row loop into bands run side by side on a small pool of workers and the calling thread. Each row must be
// computed from inputs no band writes, so the bytes are the same for any number of workers.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace sarn::core {

// The rows [first, end) of one band.
using BandBody = std::function<void(int first, int end)>;

class RowBandPool {
 public:
  // Starts `workers` threads (0: every band runs on the caller).
  explicit RowBandPool(unsigned workers);
  ~RowBandPool();
  RowBandPool(const RowBandPool&) = delete;
  RowBandPool& operator=(const RowBandPool&) = delete;

  // Runs body over [0, rows) in bands of at least `minRows` rows and returns when all are done. Runs everything on
  // the caller when the pool is busy with another call, when called from inside a band, or when limited to one
  // thread. The first exception a band throws is rethrown here once every band has finished.
  void ForEachBand(int rows, int minRows, const BandBody& body);

  // At most this many threads (the caller included) share one call; 0 or 1 runs everything on the caller.
  void LimitThreads(unsigned threads) { limit_.store(threads); }
  unsigned Workers() const { return workers_; }
  // Workers asleep waiting for a call (for tests and diagnostics).
  unsigned Sleeping() const;

 private:
  friend class BesideBands;
  friend class KeepBandsReady;
  struct Call;
  void WorkerLoop(unsigned index);
  bool Parked(unsigned index) const;
  void ParkOne();
  void UnparkOne();
  bool WaitForCall(std::uint64_t seen, unsigned index);
  void JoinCall(std::uint64_t generation);
  void RunBands(Call& call);

  const unsigned workers_;  // fixed before the first worker starts, which reads it
  std::vector<std::thread> threads_;
  std::mutex callMutex_;  // one call at a time uses the workers
  // A call is published by pointer and generation; `visitors_` counts workers that may still read it.
  std::atomic<Call*> call_{nullptr};
  std::atomic<std::uint64_t> generation_{0};
  std::atomic<unsigned> visitors_{0};
  std::atomic<unsigned> limit_;
  std::atomic<bool> stop_{false};
  std::atomic<unsigned> ready_{0};  // KeepBandsReady holders
  // The last `parked_` workers sleep on `unpark_` and join no call (changed under sleepMutex_).
  std::atomic<unsigned> parked_{0};
  // Workers that found no call for a while sleep here.
  mutable std::mutex sleepMutex_;
  std::condition_variable wake_;
  std::condition_variable unpark_;
  unsigned sleepers_ = 0;  // under sleepMutex_
};

// Work that runs on a thread of its own beside the pool's calls. While one lives, the bands its thread asks for run
// on that thread, and the pool keeps one worker asleep, so the two neither take turns on the workers (a call that
// finds the pool busy runs unbanded) nor compete for the cores.
class BesideBands {
 public:
  explicit BesideBands(RowBandPool& pool);
  ~BesideBands();
  BesideBands(const BesideBands&) = delete;
  BesideBands& operator=(const BesideBands&) = delete;

 private:
  RowBandPool& pool_;
  bool previous_;
};

// Keeps the pool's workers waiting for calls awake while it lives (for up to 20 ms at a time), where they would
// otherwise sleep after a short spin: for a run of calls with serial steps between them, such as the passes of one
// image, whose every call would else start by waking the workers.
class KeepBandsReady {
 public:
  explicit KeepBandsReady(RowBandPool& pool);
  ~KeepBandsReady();
  KeepBandsReady(const KeepBandsReady&) = delete;
  KeepBandsReady& operator=(const KeepBandsReady&) = delete;

 private:
  RowBandPool& pool_;
};

// This program's pool, started on first use with one worker fewer than the cores the starting thread may use
// (UsableCores.h). Each library that links this code keeps its own.
RowBandPool& SharedRowBands();

// ForEachBand on the shared pool.
void ForEachRowBand(int rows, int minRows, const BandBody& body);

}  // namespace sarn::core
