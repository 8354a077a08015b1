// history_test.cpp -- the editors' history on its own: states of every length stepped
// back and forward exactly, the steps ahead dropped by a new one, and its bounds.
#include "shell/history.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tilka::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Pattern(std::size_t n, int seed) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = std::uint8_t(i * 7 + std::size_t(seed));
  return b;
}

TEST(History, StatesOfEveryLengthComeBackExactly) {
  Bytes one = Pattern(100, 0), two = one, three, four = Pattern(40, 3), five;
  two[0] = 9;   // a byte at the start,
  two[50] = 9;  // in the middle (with a run of equal bytes shorter than a join),
  two[60] = 9;
  two[99] = 9;  // and at the end
  three = two;
  three.resize(300, 5);  // longer: a tail
  five = four;
  five.push_back(1);  // one byte longer, the last of the old length changed too
  five[39] = 2;
  const Bytes states[] = {one, two, three, four, five, Bytes{}, one};
  shell::History h;
  h.Start(states[0]);
  for (std::size_t k = 1; k < std::size(states); ++k) ASSERT_TRUE(h.Record(states[k])) << k;
  EXPECT_FALSE(h.Record(states[std::size(states) - 1]));  // no change, no step
  for (std::size_t k = std::size(states) - 1; k-- > 0;) {
    const Bytes* s = h.Back();
    ASSERT_NE(s, nullptr) << k;
    EXPECT_EQ(*s, states[k]) << k;
  }
  EXPECT_EQ(h.Back(), nullptr);
  for (std::size_t k = 1; k < std::size(states); ++k) {
    const Bytes* s = h.Forward();
    ASSERT_NE(s, nullptr) << k;
    EXPECT_EQ(*s, states[k]) << k;
  }
  EXPECT_EQ(h.Forward(), nullptr);
}

TEST(History, ANewStepDropsTheStepsAheadAndSmallChangesCostLittle) {
  shell::History h;
  const Bytes big(2'000'000, 0);
  h.Start(big);
  Bytes s = big;
  for (int k = 0; k < 300; ++k) {
    s[std::size_t(k) * 1000] = std::uint8_t(k % 250 + 1);
    h.Record(s);
  }
  EXPECT_EQ(h.StepsBack(), shell::History::kDepth);  // the oldest went first
  EXPECT_LT(h.StepBytes(), std::size_t{64'000});
  h.Back();
  h.Back();
  EXPECT_EQ(h.StepsForward(), 2u);
  Bytes other = h.Current();
  other[1] = 1;
  h.Record(other);
  EXPECT_EQ(h.StepsForward(), 0u);
  EXPECT_EQ(h.Forward(), nullptr);
  EXPECT_TRUE(h.Current() == other);
}

TEST(History, BeyondItsBytesTheOldestStepsGoButTheNewestStays) {
  const std::size_t n = shell::History::kBudget / 3 + 1;
  shell::History h;
  h.Start(Bytes(n, 0));
  for (int k = 1; k <= 4; ++k) h.Record(Bytes(n, std::uint8_t(k)));
  EXPECT_EQ(h.StepsBack(), 2u);
  EXPECT_LE(h.StepBytes(), shell::History::kBudget);
  // Compared whole, not printed.
  EXPECT_TRUE(*h.Back() == Bytes(n, 3));
  EXPECT_TRUE(*h.Back() == Bytes(n, 2));
  EXPECT_EQ(h.Back(), nullptr);
  // One step larger than the bound is still kept.
  h.Start(Bytes(shell::History::kBudget + 1, 0));
  h.Record(Bytes(shell::History::kBudget + 1, 1));
  EXPECT_EQ(h.StepsBack(), 1u);
}

}  // namespace
}  // namespace tilka::test
