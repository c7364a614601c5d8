// The learned wake margin as a function of the measured lateness of recent wake-ups.
#include "runtime/core/wake_lateness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace qnb {
namespace {

// The margin is computed from the last kRecent readings only. The cases fill whole windows, so
// older readings have already been pushed out.
constexpr int kRecent = WakeLateness::kRecent;

// Records each (count, ms) run in order; for example, {{3, 0.1}} records 0.1 three times.
WakeLateness learned(const std::vector<std::pair<int, double>>& runs) {
    WakeLateness lateness;
    for (auto [count, late_ms] : runs) {
        for (int i = 0; i < count; ++i) lateness.record(late_ms);
    }
    return lateness;
}

// Before any reading, the margin is kInitialMarginMs and every percentile is 0. The first reading
// alone replaces the initial margin.
TEST(WakeLateness, StartsGenerousUntilWakeUpsAreMeasured) {
    WakeLateness lateness;
    EXPECT_DOUBLE_EQ(lateness.margin_ms(), WakeLateness::kInitialMarginMs);
    EXPECT_EQ(lateness.percentile(0.95), 0.0);
    // One quick wake-up is already enough to shrink it.
    lateness.record(0.06);
    EXPECT_NEAR(lateness.margin_ms(), 0.06 + WakeLateness::kPaddingMs, 1e-12);
}

// The margin is a high percentile of the window plus kPaddingMs, capped at kMaxMarginMs. In a full
// window, three late readings leave the quick value but four lift it to the late one. Eight late
// readings after a full window of quick ones already decide it.
TEST(WakeLateness, MarginIsAHighPercentileOfRecentLatenessPlusPaddingWithinBounds) {
    struct Case {
        std::vector<std::pair<int, double>> runs;  // (wake-ups, ms late) in order
        double margin;
        const char* what;
    };
    const double pad = WakeLateness::kPaddingMs;
    const Case cases[] = {
        {{{kRecent, 0.06}}, 0.06 + pad, "steady wake-ups"},
        {{{kRecent - 3, 0.05}, {3, 5.0}}, 0.05 + pad, "the rare late few are not spun for"},
        {{{kRecent - 4, 0.05}, {4, 0.4}}, 0.4 + pad, "more than one in twenty late: covered"},
        {{{kRecent, 0.0}}, pad, "wake-ups on the dot still leave room for the spin"},
        {{{kRecent, 10.0}}, WakeLateness::kMaxMarginMs, "never more than half a millisecond of spin"},
        {{{kRecent, 1.0}, {kRecent, 0.1}}, 0.1 + pad, "a second of calm forgets the load before"},
        {{{kRecent, 0.1}, {8, 0.3}}, 0.3 + pad, "a burst of late wake-ups is followed at once"},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(learned(c.runs).margin_ms(), c.margin, 1e-12) << c.what;
    }
}

// Percentiles index the sorted readings seen so far, whatever order they were recorded in. Of 0.3,
// 0.1 and 0.2, fraction 0 gives 0.1, 0.5 gives 0.2 and 1 gives 0.3.
TEST(WakeLateness, PercentileUsesOnlyTheWakeUpsSeenSoFar) {
    WakeLateness lateness = learned({{1, 0.3}, {1, 0.1}, {1, 0.2}});
    EXPECT_DOUBLE_EQ(lateness.percentile(0.0), 0.1);
    EXPECT_DOUBLE_EQ(lateness.percentile(0.5), 0.2);
    EXPECT_DOUBLE_EQ(lateness.percentile(1.0), 0.3);
}

// NaN is not recorded, and a negative reading counts as 0, so a window of them leaves only the
// padding. Infinity is capped at the maximum.
TEST(WakeLateness, ImpossibleReadingsCannotUnsettleTheMargin) {
    WakeLateness lateness = learned({{kRecent, 0.1}});
    const double settled = lateness.margin_ms();
    lateness.record(std::nan(""));
    EXPECT_DOUBLE_EQ(lateness.margin_ms(), settled);
    // An absolute sleep cannot wake early: a negative reading counts as on time.
    for (int i = 0; i < kRecent; ++i) lateness.record(-3.0);
    EXPECT_DOUBLE_EQ(lateness.margin_ms(), WakeLateness::kPaddingMs);
    for (int i = 0; i < kRecent; ++i) lateness.record(std::numeric_limits<double>::infinity());
    EXPECT_DOUBLE_EQ(lateness.margin_ms(), WakeLateness::kMaxMarginMs);
}

}  // namespace
}  // namespace qnb
