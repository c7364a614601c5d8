#include "runtime/core/isaac_random.h"

#include <gtest/gtest.h>

#include <vector>

namespace qnb {
namespace {

TEST(IsaacRandom, SameSeedSameSequenceOtherSeedOtherSequence) {
    auto draws = [](int32_t seed) {
        seed_random(seed);
        std::vector<int32_t> out;
        for (int i = 0; i < 20; ++i) out.push_back(random_below_or_equal(1000000));
        return out;
    };
    EXPECT_EQ(draws(1234), draws(1234));
    EXPECT_NE(draws(1234), draws(1235));
}

TEST(IsaacRandom, ZeroSeedFollowsTheReferenceGenerator) {
    // Seed 0 leaves the reference initialisation unchanged. The reference runs one round at
    // the end of its initialisation, so its published first block is our second draw.
    IsaacGenerator generator(0);
    generator.next_word();
    EXPECT_EQ(generator.next_word(), 0xF650E4C8u);
}

TEST(IsaacRandom, InclusiveBoundAndNonPositive) {
    seed_random(99);
    EXPECT_EQ(random_below_or_equal(0), 0);
    EXPECT_EQ(random_below_or_equal(-5), 0);
    bool seen[2] = {false, false};
    int counts[7] = {};
    for (int i = 0; i < 7000; ++i) {
        int32_t one = random_below_or_equal(1);
        ASSERT_TRUE(one == 0 || one == 1);
        seen[one] = true;
        int32_t six = random_below_or_equal(6);
        ASSERT_TRUE(six >= 0 && six <= 6);
        ++counts[six];
    }
    EXPECT_TRUE(seen[0] && seen[1]);
    for (int c : counts) EXPECT_GT(c, 800);  // each of 0..6 about 1000 times
    int32_t big = random_below_or_equal(INT32_MAX);
    EXPECT_GE(big, 0);
}

TEST(IsaacRandom, ZeroBoundDrawsNothing) {
    seed_random(5);
    int32_t first = random_below_or_equal(100);
    seed_random(5);
    random_below_or_equal(0);
    EXPECT_EQ(random_below_or_equal(100), first);
}

}  // namespace
}  // namespace qnb
