/*
 * Checks the math helpers: degree-based trigonometry, where asin and acos clamp their argument to
 * -1..1 instead of failing; remainders that take the sign of the dividend and give 0 for a zero
 * divisor; min and max with their NaN rule; and powers and logarithms.
 */
#include "runtime/core/math.h"

#include <gtest/gtest.h>

#include <climits>

namespace qnb {
namespace {

TEST(DegreeTrig, KnownAnglesAndClamping) {
    EXPECT_DOUBLE_EQ(sin_deg(90), 1.0);
    EXPECT_DOUBLE_EQ(cos_deg(180), -1.0);
    EXPECT_NEAR(tan_deg(45), 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(atan2_deg(1, 1), 45.0);
    EXPECT_DOUBLE_EQ(atan2_deg(-1, 0), -90.0);
    struct Case { double x, asin, acos; };
    // The arguments 2 and -5 lie outside -1..1 and must give the same results as 1 and -1.
    const Case cases[] = {{2, 90, 0}, {1, 90, 0}, {-1, -90, 180}, {-5, -90, 180}, {0.5, 30, 60}, {0, 0, 90}};
    for (const Case& c : cases) {
        EXPECT_NEAR(asin_deg(c.x), c.asin, 1e-12) << c.x;
        EXPECT_NEAR(acos_deg(c.x), c.acos, 1e-12) << c.x;
    }
}

TEST(Remainders, SignOfDividendAndZeroDivisor) {
    struct Case { int32_t a, b, r; };
    // INT_MIN % -1 overflows in C++, so int_mod must return 0 for it, as it does for a zero
    // divisor.
    const Case cases[] = {{-7, 3, -1}, {7, -3, 1}, {7, 0, 0}, {INT_MIN, -1, 0}, {INT_MIN, 7, INT_MIN % 7}};
    for (const Case& c : cases) EXPECT_EQ(int_mod(c.a, c.b), c.r) << c.a << " % " << c.b;
    EXPECT_EQ(float_mod(7.5, 0), 0.0);
    EXPECT_DOUBLE_EQ(float_mod(7.5, 2), 1.5);
    EXPECT_DOUBLE_EQ(float_mod(-7.5, 2), -1.5);
}

TEST(MinMax, FirstArgumentRuleForDoubles) {
    EXPECT_EQ(max_of(3.0, 2.0), 3.0);
    EXPECT_EQ(min_of(3.0, 2.0), 2.0);
    EXPECT_EQ(max_of(int32_t(-3), int32_t(2)), 2);
    EXPECT_EQ(min_of(int32_t(-3), int32_t(2)), -3);
    // NaN against a number: the first argument wins only when it is strictly greater.
    EXPECT_EQ(max_of(__builtin_nan(""), 1.0), 1.0);
    // NaN never equals itself, so this holds only when max_of returns the NaN that comes second.
    EXPECT_TRUE(max_of(1.0, __builtin_nan("")) != max_of(1.0, __builtin_nan("")));
}

TEST(PowersAndLogs, BasicValues) {
    EXPECT_DOUBLE_EQ(square_root(16), 4.0);
    EXPECT_DOUBLE_EQ(power(2, 10), 1024.0);
    EXPECT_NEAR(natural_log(2.718281828459045), 1.0, 1e-15);
}

}  // namespace
}  // namespace qnb
