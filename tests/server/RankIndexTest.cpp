// The rank index against a plain sorted list: ranks, sizes and improvements agree, merges are
// monotone and order-free, and block edges (multiples of 4096 ms) count right.
#include "server/RankIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

namespace cr::server {
namespace {

TEST(RankIndex, AgreesWithASortedList) {
  RankIndex index(3600000);
  std::map<int64_t, int> best;
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> lap(1, 3600000), near(4090, 4100 + 8192), player(1, 3000);
  for (int i = 0; i < 20000; ++i) {
    int64_t p = player(rng);
    int l = i % 3 ? lap(rng) : near(rng);  // a third of them around block edges
    bool better = !best.count(p) || l < best[p];
    EXPECT_EQ(index.improve(p, l), better);
    if (better) best[p] = l;
  }
  std::vector<int> laps;
  for (auto& [p, l] : best) laps.push_back(l);
  std::sort(laps.begin(), laps.end());
  ASSERT_EQ(index.size(), int64_t(laps.size()));
  for (auto& [p, l] : best) {
    auto s = index.standingOf(p);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->lapMs, l);
    EXPECT_EQ(s->rank, int64_t(std::lower_bound(laps.begin(), laps.end(), l) - laps.begin()) + 1);
  }
  for (int probe : {0, 1, 4095, 4096, 4097, 8192, 3600000, 3600001})
    EXPECT_EQ(index.countFaster(probe), int64_t(std::lower_bound(laps.begin(), laps.end(), probe) - laps.begin()));
}

TEST(RankIndex, MergesInAnyOrderAndTwice) {
  // The same changes, as another server's notifications might arrive: late, twice, reordered.
  RankIndex a(100000), b(100000);
  a.improve(1, 5000);
  a.improve(1, 4000);
  a.improve(2, 4000);
  b.improve(2, 4000);
  b.improve(1, 4000);
  b.improve(1, 5000);
  b.improve(1, 4000);
  EXPECT_EQ(a.size(), 2);
  EXPECT_EQ(b.size(), 2);
  EXPECT_EQ(b.standingOf(1)->rank, 1);
  EXPECT_EQ(b.standingOf(2)->rank, 1);  // equal laps share a rank
  EXPECT_EQ(b.countFaster(4001), 2);
  EXPECT_FALSE(b.standingOf(3));
  EXPECT_FALSE(b.improve(3, 100001));  // out of range: not stored
  EXPECT_EQ(b.size(), 2);
}

}  // namespace
}  // namespace cr::server
