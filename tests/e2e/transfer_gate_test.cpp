// The headless transfer gate: completions are handed on in the order the transfers began, a
// transfer that stalls is waited for once, not before every frame, and the work given for the
// wait runs only while a transfer is waited for.

#include "transfer_gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using stablestyle::desktop::TransferGate;
using namespace std::chrono_literals;

TEST(TransferGate, HandsCompletionsOnInTheOrderTheTransfersBegan) {
  TransferGate gate;
  std::vector<std::string> handed;
  const auto first = gate.begin();
  const auto second = gate.begin();
  gate.complete(second, [&] { handed.push_back("second"); });
  gate.complete(first, [&] { handed.push_back("first"); });
  EXPECT_TRUE(gate.settle(10s));
  EXPECT_EQ(handed, (std::vector<std::string>{"first", "second"}));
}

TEST(TransferGate, AStalledTransferIsWaitedForOnlyOnce) {
  TransferGate gate;
  std::vector<std::string> handed;
  const auto stalled = gate.begin();
  const auto quick = gate.begin();
  gate.complete(quick, [&] { handed.push_back("quick"); });
  EXPECT_FALSE(gate.settle(50ms)) << "the stalled transfer is still running";
  EXPECT_EQ(handed, std::vector<std::string>{"quick"});

  // The next frames do not wait for it again, but do wait for a new transfer.
  const auto later = gate.begin();
  gate.complete(later, [&] { handed.push_back("later"); });
  EXPECT_TRUE(gate.settle(20s));
  EXPECT_TRUE(gate.settle(20s));
  EXPECT_EQ(handed, (std::vector<std::string>{"quick", "later"}));

  // When it does arrive it is handed on at the next settle.
  gate.complete(stalled, [&] { handed.push_back("stalled"); });
  EXPECT_TRUE(gate.settle(20s));
  EXPECT_EQ(handed, (std::vector<std::string>{"quick", "later", "stalled"}));
}

TEST(TransferGate, WorkGivenForTheWaitRunsOnlyWhileATransferIsWaitedFor) {
  TransferGate gate;
  std::atomic<int> work = 3;  // three pieces of work, then none
  int calls = 0;
  const auto whileWaiting = [&] {
    ++calls;
    if (work == 0) return false;
    --work;
    return true;
  };
  EXPECT_TRUE(gate.settle(10s, whileWaiting));
  EXPECT_EQ(calls, 0) << "nothing in flight: no wait, no work";

  const auto transfer = gate.begin();
  std::vector<std::string> handed;
  std::thread completes([&] {  // once the work is done, the transfer completes
    while (work > 0) std::this_thread::yield();
    gate.complete(transfer, [&] { handed.push_back("done"); });
  });
  EXPECT_TRUE(gate.settle(10s, whileWaiting));
  completes.join();
  EXPECT_EQ(work, 0) << "the work was done during the wait";
  EXPECT_GE(calls, 3);
  EXPECT_EQ(handed, std::vector<std::string>{"done"});
}

}  // namespace
