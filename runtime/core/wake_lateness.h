// How late this machine's sleeps wake up, learned from the recent ones: the margin before a
// deadline at which a sleep should end, so that a short spin finishes exactly on time. Pure
// arithmetic over the measured lateness, so it can be tested without a clock.
#pragma once

#include <array>

namespace qnb {

class WakeLateness {
public:
    // About a second of frames: the margin follows a change of load within a second or two.
    static constexpr int kRecent = 64;
    // The share of recent wake-ups the margin covers; the rarer, later ones are not worth
    // spinning for on every frame.
    static constexpr double kCoveredShare = 0.95;
    // Added to the percentile, and so the least margin: the clock readings and message pumps
    // of the spin itself.
    static constexpr double kPaddingMs = 0.05;
    // Never more than half a millisecond of spin a wait. Wake-ups later than that come from
    // waiting for a CPU, not from the timer; spinning longer then makes frames later still,
    // as the scheduler favours the thread that used less of the CPU.
    static constexpr double kMaxMarginMs = 0.5;
    // Before any wake-up has been measured: the most, shrinking as sleeps are measured.
    static constexpr double kInitialMarginMs = kMaxMarginMs;

    // Notes how many ms after the time asked for a sleep woke up.
    void record(double late_ms);
    // How long before a deadline the next sleep should end.
    double margin_ms() const { return margin_; }
    // The lateness within which the given share of the remembered wake-ups stayed (0 before any).
    double percentile(double share) const;

private:
    std::array<double, kRecent> recent_{};
    int count_ = 0;
    int next_ = 0;
    double margin_ = kInitialMarginMs;
};

}  // namespace qnb
