// The main-thread queue: posts from many threads all run, each thread's in its own order,
// and work posted while draining waits for the next drain.

#include "stage/main_queue.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(MainQueue, PostsFromManyThreadsAllRunInEachThreadsOrder) {
  stage::MainQueue queue;
  constexpr int kThreads = 4, kEach = 2000;
  std::vector<std::vector<int>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) queue.post([&seen, t, i] { seen[t].push_back(i); });
    });
  }
  std::size_t ran = 0;
  while (ran < kThreads * kEach) ran += queue.drain();  // drains while the threads post
  for (auto& th : threads) th.join();
  EXPECT_EQ(queue.drain(), 0u);
  EXPECT_TRUE(queue.empty());
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kEach));
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i);
  }
}

TEST(MainQueue, WorkPostedWhileDrainingRunsAtTheNextDrain) {
  stage::MainQueue queue;
  std::vector<std::string> order;
  queue.post([&] {
    order.push_back("a");
    queue.post([&] { order.push_back("c"); });
  });
  queue.post([&] { order.push_back("b"); });
  EXPECT_EQ(queue.drain(), 2u);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(queue.empty());
  EXPECT_EQ(queue.drain(), 1u);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
