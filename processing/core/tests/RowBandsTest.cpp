#include "core/RowBands.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/testing/PollUntil.h"

namespace sarn::core {
namespace {

// How many times each row was visited by one call.
std::vector<int> Visits(RowBandPool& pool, int rows, int minRows) {
  std::vector<std::atomic<int>> counts(static_cast<std::size_t>(rows));
  pool.ForEachBand(rows, minRows, [&](int first, int end) {
    EXPECT_LE(0, first);
    EXPECT_LT(first, end);
    EXPECT_LE(end, rows);
    for (int row = first; row < end; ++row) counts[static_cast<std::size_t>(row)].fetch_add(1);
  });
  std::vector<int> out;
  for (auto& count : counts) out.push_back(count.load());
  return out;
}

struct Split {
  unsigned workers;
  int rows;
  int minRows;
};

class RowBandSplit : public ::testing::TestWithParam<Split> {};

TEST_P(RowBandSplit, EveryRowRunsExactlyOnce) {
  RowBandPool pool(GetParam().workers);
  const std::vector<int> visits = Visits(pool, GetParam().rows, GetParam().minRows);
  EXPECT_EQ(visits, std::vector<int>(static_cast<std::size_t>(GetParam().rows), 1));
}

INSTANTIATE_TEST_SUITE_P(Sizes, RowBandSplit,
                         ::testing::Values(Split{0, 374, 8}, Split{3, 1, 1}, Split{3, 7, 4}, Split{3, 8, 4},
                                           Split{7, 374, 1}, Split{7, 375, 16}, Split{14, 480, 8},
                                           Split{14, 2048, 0}));

TEST(RowBandPool, NoRowsRunsNothing) {
  RowBandPool pool(3);
  int calls = 0;
  pool.ForEachBand(0, 1, [&](int, int) { ++calls; });
  EXPECT_EQ(calls, 0);
}

TEST(RowBandPool, ABandsExceptionReachesTheCallerAfterEveryBandEnds) {
  RowBandPool pool(4);
  std::atomic<int> finished{0};
  EXPECT_THROW(pool.ForEachBand(400, 4,
                                [&](int first, int) {
                                  if (first == 0) throw std::runtime_error("band failed");
                                  finished.fetch_add(1);
                                }),
               std::runtime_error);
  const int afterThrow = finished.load();
  EXPECT_GT(afterThrow, 0);
  // The pool still works, and nothing of the failed call runs later.
  EXPECT_EQ(Visits(pool, 100, 4), std::vector<int>(100, 1));
  EXPECT_EQ(finished.load(), afterThrow);
}

TEST(RowBandPool, ABandThatSplitsAgainRunsItsRowsInline) {
  RowBandPool pool(4);
  std::atomic<int> innerRows{0};
  pool.ForEachBand(64, 4, [&](int first, int end) {
    for (int row = first; row < end; ++row) {
      pool.ForEachBand(10, 1, [&](int a, int b) { innerRows.fetch_add(b - a); });
    }
  });
  EXPECT_EQ(innerRows.load(), 640);
}

TEST(RowBandPool, LimitedToOneThreadEverythingRunsOnTheCaller) {
  RowBandPool pool(4);
  pool.LimitThreads(1);
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<int> elsewhere{0};
  pool.ForEachBand(200, 1, [&](int, int) {
    if (std::this_thread::get_id() != caller) elsewhere.fetch_add(1);
  });
  EXPECT_EQ(elsewhere.load(), 0);
}

TEST(RowBandPool, CallersOnSeveralThreadsEachGetEveryRow) {
  RowBandPool pool(4);
  std::vector<std::vector<int>> results(6);
  std::vector<std::thread> callers;
  for (std::size_t i = 0; i < results.size(); ++i) {
    callers.emplace_back([&, i] {
      for (int round = 0; round < 20; ++round) results[i] = Visits(pool, 300, 2);
    });
  }
  for (std::thread& caller : callers) caller.join();
  for (const auto& visits : results) EXPECT_EQ(visits, std::vector<int>(300, 1));
}

// The threads that ran the bands of one call.
std::set<std::thread::id> BandThreads(RowBandPool& pool, int rows) {
  std::mutex mutex;
  std::set<std::thread::id> threads;
  pool.ForEachBand(rows, 1, [&](int, int) {
    std::lock_guard lock(mutex);
    threads.insert(std::this_thread::get_id());
  });
  return threads;
}

TEST(BesideBands, ItsThreadRunsItsOwnBandsAndTheOtherCallsLeaveOneThreadOut) {
  RowBandPool pool(3);
  std::thread beside([&] {
    const BesideBands holder(pool);
    EXPECT_EQ(BandThreads(pool, 400), std::set<std::thread::id>{std::this_thread::get_id()});
    for (int round = 0; round < 50; ++round) {
      std::set<std::thread::id> others;
      std::thread caller([&] { others = BandThreads(pool, 400); });
      caller.join();
      EXPECT_LE(others.size(), pool.Workers());
    }
  });
  beside.join();
  // Once it has gone every worker may help again, and every row still runs once.
  EXPECT_EQ(Visits(pool, 400, 1), std::vector<int>(400, 1));
}

TEST(BesideBands, MoreHoldersThanWorkersLeaveTheCallerAlone) {
  RowBandPool pool(2);
  std::vector<std::thread> holders;
  std::atomic<int> started{0};
  std::atomic<bool> release{false};
  for (int i = 0; i < 3; ++i) {
    holders.emplace_back([&] {
      const BesideBands holder(pool);
      started.fetch_add(1);
      while (!release.load()) std::this_thread::yield();
    });
  }
  while (started.load() != 3) std::this_thread::yield();
  EXPECT_EQ(BandThreads(pool, 300), std::set<std::thread::id>{std::this_thread::get_id()});
  release.store(true);
  for (std::thread& holder : holders) holder.join();
  EXPECT_EQ(Visits(pool, 300, 1), std::vector<int>(300, 1));
}

// Polls until `holds` is true or a generous bound passes.
template <typename Condition>
bool Eventually(Condition holds) {
  return platform::testing::PollUntil(holds, std::chrono::seconds(60));
}

// Kept ready, the workers still sleep in the end (their wait is bounded), and once the holder has gone they sleep
// after the usual spin; calls before, between and after are served in full.
TEST(KeepBandsReady, WorkersSleepInTheEndAndAfterTheHolderGoes) {
  RowBandPool pool(3);
  ASSERT_TRUE(Eventually([&] { return pool.Sleeping() == 3; }));
  {
    const KeepBandsReady ready(pool);
    EXPECT_EQ(Visits(pool, 64, 4), std::vector<int>(64, 1));
    EXPECT_TRUE(Eventually([&] { return pool.Sleeping() == 3; }));
    EXPECT_EQ(Visits(pool, 64, 4), std::vector<int>(64, 1));
  }
  EXPECT_EQ(Visits(pool, 64, 4), std::vector<int>(64, 1));
  EXPECT_TRUE(Eventually([&] { return pool.Sleeping() == 3; }));
}

TEST(RowBandPool, TheSharedPoolServesEveryRow) {
  std::vector<int> doubled(500, 0);
  ForEachRowBand(500, 8, [&](int first, int end) {
    for (int row = first; row < end; ++row) doubled[static_cast<std::size_t>(row)] = 2 * row;
  });
  for (int row = 0; row < 500; ++row) EXPECT_EQ(doubled[static_cast<std::size_t>(row)], 2 * row);
}

}  // namespace
}  // namespace sarn::core

#include "core/Alongside.h"

namespace sarn::core {
namespace {

TEST(RunAlongside, BothRunAndTheCallerSeesBothResults) {
  int sideValue = 0;
  int mainValue = 0;
  std::thread::id sideThread;
  RunAlongside([&] { sideValue = 1; sideThread = std::this_thread::get_id(); }, [&] { mainValue = 2; });
  EXPECT_EQ(sideValue, 1);
  EXPECT_EQ(mainValue, 2);
  EXPECT_NE(sideThread, std::this_thread::get_id());
}

TEST(RunAlongside, TheSideRunsItsRowBandsOnItsOwnThread) {
  std::thread::id sideThread;
  std::set<std::thread::id> bandThreads;
  RunAlongside(
      [&] {
        sideThread = std::this_thread::get_id();
        bandThreads = BandThreads(SharedRowBands(), 500);
      },
      [] {});
  EXPECT_EQ(bandThreads, std::set<std::thread::id>{sideThread});
}

TEST(RunAlongside, AnExceptionOfEitherReachesTheCaller) {
  int finished = 0;
  EXPECT_THROW(RunAlongside([&] { ++finished; }, [] { throw std::runtime_error("main"); }), std::runtime_error);
  EXPECT_EQ(finished, 1);
  EXPECT_THROW(RunAlongside([] { throw std::logic_error("side"); }, [&] { ++finished; }), std::logic_error);
  EXPECT_EQ(finished, 2);
}

}  // namespace
}  // namespace sarn::core
