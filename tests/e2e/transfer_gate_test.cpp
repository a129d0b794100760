// The headless transfer gate: completions are handed on in the order the transfers began, and
// a transfer that stalls is waited for once, not before every frame.

#include "transfer_gate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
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

}  // namespace
