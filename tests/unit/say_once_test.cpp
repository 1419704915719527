#include "platform/say_once.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace tavimora {
namespace {

TEST(SayOnce, SaysTheFirstTimeAndAgainOnlyAfterTheMatterWentAway) {
  SayOnce said;
  EXPECT_FALSE(said.Said());
  EXPECT_TRUE(said.Now());
  EXPECT_FALSE(said.Now());
  EXPECT_TRUE(said.Said());
  said.Rearm();
  EXPECT_FALSE(said.Said());
  EXPECT_TRUE(said.Now());
  EXPECT_FALSE(said.Now());

  const SayOnce copy = said;  // a record copied with what it has said
  EXPECT_TRUE(copy.Said());
}

// A failure met on several threads at once is still said by one of them only.
TEST(SayOnce, OfThreadsAskingAtOnceExactlyOneSaysIt) {
  for (int round = 0; round < 20; ++round) {
    SayOnce said;
    std::atomic<int> sayers = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
      threads.emplace_back([&] {
        for (int j = 0; j < 100; ++j) {
          if (said.Now()) ++sayers;
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(sayers, 1);
  }
}

}  // namespace
}  // namespace tavimora
