#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "XytFixtures.h"
#include "nbis/nbis.h"

namespace sarn::nbis::testing {
namespace {

// Scores one probe against a gallery set, preparing the probe once.
std::vector<int> ScoreAll(xyt_struct probe, std::vector<xyt_struct> galleries) {
  std::vector<int> scores;
  int length = bozorth_probe_init(&probe);
  for (int round = 0; round < 5; ++round)
    for (xyt_struct& gallery : galleries) scores.push_back(bz_match_score(length, &probe, &gallery));
  return scores;
}

TEST(BozorthThreads, TwoThreadsScoringDifferentProbesGetTheSequentialScores) {
  std::vector<XytPoint> first = RandomPoints(101, 40), second = RandomPoints(202, 40);
  std::vector<xyt_struct> galleries;
  for (int i = 0; i < 10; ++i) {
    galleries.push_back(ToXyt(Moved(i % 2 ? first : second, 7 * i, i, -i, true)));
    galleries.push_back(ToXyt(RandomPoints(300 + i, 40)));
  }
  std::vector<int> expectedFirst = ScoreAll(ToXyt(first), galleries);
  std::vector<int> expectedSecond = ScoreAll(ToXyt(second), galleries);
  std::vector<int> gotFirst, gotSecond;
  std::thread a([&] { gotFirst = ScoreAll(ToXyt(first), galleries); });
  std::thread b([&] { gotSecond = ScoreAll(ToXyt(second), galleries); });
  a.join();
  b.join();
  EXPECT_EQ(gotFirst, expectedFirst);
  EXPECT_EQ(gotSecond, expectedSecond);
}

}  // namespace
}  // namespace sarn::nbis::testing
