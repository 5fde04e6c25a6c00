#include "core/UsableCores.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <thread>

namespace sarn::core {
namespace {

// Restores the calling thread's affinity mask when the test ends.
class KeptAffinity {
 public:
  KeptAffinity() { ok_ = sched_getaffinity(0, sizeof saved_, &saved_) == 0; }
  ~KeptAffinity() {
    if (ok_) sched_setaffinity(0, sizeof saved_, &saved_);
  }
  KeptAffinity(const KeptAffinity&) = delete;
  KeptAffinity& operator=(const KeptAffinity&) = delete;
  bool ok() const { return ok_; }
  const cpu_set_t& saved() const { return saved_; }

 private:
  cpu_set_t saved_{};
  bool ok_ = false;
};

TEST(UsableCores, CountsTheCoresOfTheAffinityMaskNotOfTheMachine) {
  KeptAffinity kept;
  ASSERT_TRUE(kept.ok());
  EXPECT_EQ(static_cast<unsigned>(CPU_COUNT(&kept.saved())), UsableCores());

  // Down to the first allowed core, as `taskset -c N` would leave a process.
  int first = 0;
  while (!CPU_ISSET(first, &kept.saved())) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(0, sched_setaffinity(0, sizeof one, &one));
  EXPECT_EQ(1u, UsableCores());
  EXPECT_LE(UsableCores(), std::thread::hardware_concurrency());
}

}  // namespace
}  // namespace sarn::core
