// Random numbers: ranges, choice, and the same sequence from the same seed.
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "runtime/random.h"

namespace rt_test {
namespace {

// Checks rt::Random from outside by drawing many values and judging range, coverage or
// repeatability. Each test builds its own generators from literal seeds, so no state passes
// between tests and their order does not matter. RangeCase feeds the parameterized range test,
// while the others compare two generators or a written-down sequence.
struct RangeCase {
    std::int64_t lo, hi;
};

class RandomRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RandomRangeTest, InclusiveRangeHitsEveryValueAndNothingElse) {
    rt::Random r(7);
    const auto [lo, hi] = GetParam();
    std::set<std::int64_t> seen;
    for (int i = 0; i < 2000; ++i) {
        std::int64_t v = r.irandom_range(lo, hi);
        ASSERT_GE(v, std::min(lo, hi));
        ASSERT_LE(v, std::max(lo, hi));
        seen.insert(v);
    }
    // The bounds are asserted on each draw, so a full count of distinct values proves that none
    // was missed. For the reversed case 5, -5 this is 5 - (-5) + 1 = 11.
    EXPECT_EQ(static_cast<std::int64_t>(seen.size()), (lo > hi ? lo - hi : hi - lo) + 1);
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomRangeTest,
                         ::testing::Values(RangeCase{0, 0}, RangeCase{0, 1}, RangeCase{1, 6},
                                           RangeCase{-3, 3}, RangeCase{5, -5},  // reversed
                                           RangeCase{3, 28}));

TEST(RandomTest, ExtremeRangesStayInside) {
    rt::Random r(3);
    const auto min = std::numeric_limits<std::int64_t>::min(), max = std::numeric_limits<std::int64_t>::max();
    for (int i = 0; i < 100; ++i) {
        EXPECT_GE(r.irandom_range(max - 1, max), max - 1);
        EXPECT_LE(r.irandom_range(min, min + 1), min + 1);
        // The full range holds 2^64 values, a count that does not fit in 64 bits. Every result is
        // valid here, so the call only has to return.
        r.irandom_range(min, max);
    }
}

// The sequence is ours, not the standard library's: the same on every system.
TEST(RandomTest, FixedSeedGivesAFixedSequence) {
    rt::Random r(42);
    std::vector<std::int64_t> got;
    for (int i = 0; i < 8; ++i) got.push_back(r.irandom_range(0, 99));
    EXPECT_EQ(got, (std::vector<std::int64_t>{6, 24, 50, 62, 81, 28, 36, 44}));
    rt::Random again(42);
    for (std::int64_t v : got) EXPECT_EQ(again.irandom_range(0, 99), v);
}

TEST(RandomTest, RealNumbersAreBelowTheBound) {
    rt::Random r(5);
    for (int i = 0; i < 1000; ++i) {
        double v = r.random(10);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
    }
}

TEST(RandomTest, ChooseTakesEachListedValue) {
    rt::Random r(9);
    std::set<char> seen;
    for (int i = 0; i < 200; ++i) seen.insert(r.choose({'a', 'e', 'i', 'o', 'u'}));
    EXPECT_EQ(seen, (std::set<char>{'a', 'e', 'i', 'o', 'u'}));
}

TEST(RandomTest, DeterministicReseedDerivesTheSameNextSeed) {
    rt::Random a(11), b(11);
    a.set_deterministic(true);
    b.set_deterministic(true);
    a.randomize();
    b.randomize();
    EXPECT_EQ(a.seed(), b.seed());
    // Equal seeds alone would also pass if randomize() did nothing, so the seed must have moved
    // away from 11.
    EXPECT_NE(a.seed(), 11u);
    EXPECT_EQ(a.irandom_range(0, 1000000), b.irandom_range(0, 1000000));
}

TEST(RandomTest, UnpredictableReseedChangesTheSeed) {
    rt::Random a(11);
    a.randomize();
    rt::Random b(11);
    b.randomize();
    EXPECT_NE(a.seed(), b.seed());  // 2^-64 to fail
}

}  // namespace
}  // namespace rt_test
