// Durations a session keeps of its stages (for the benchmark): summed over the session, in microseconds.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <utility>

namespace sarn::core::session {

struct SessionTimings {
  std::atomic<std::int64_t> exchanges{0};       // status and capture exchanges
  std::atomic<std::int64_t> nfiq{0};
  std::atomic<std::int64_t> templateCheck{0};
  std::atomic<std::int64_t> bmp{0};
  std::atomic<std::int64_t> generalisation{0};  // choice and image record
  std::atomic<std::int64_t> sealing{0};

  void CopyFrom(const SessionTimings& other) {
    for (auto [to, from] : {std::pair{&exchanges, &other.exchanges}, std::pair{&nfiq, &other.nfiq},
                            std::pair{&templateCheck, &other.templateCheck}, std::pair{&bmp, &other.bmp},
                            std::pair{&generalisation, &other.generalisation}, std::pair{&sealing, &other.sealing}}) {
      to->store(from->load());
    }
  }
};

// Adds the time from its making to its end to `total`.
class StageTimer {
 public:
  explicit StageTimer(std::atomic<std::int64_t>& total) : total_(total), start_(std::chrono::steady_clock::now()) {}
  ~StageTimer() {
    total_ += std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_).count();
  }
  StageTimer(const StageTimer&) = delete;
  StageTimer& operator=(const StageTimer&) = delete;

 private:
  std::atomic<std::int64_t>& total_;
  std::chrono::steady_clock::time_point start_;
};

// The stage durations of the last session that ended in this process.
void LastSessionTimings(SessionTimings& out);

}  // namespace sarn::core::session
