// The monotonic clock and sleeping to a deadline on it.
#pragma once

#include <cstdint>

namespace qnb::os {

// Nanoseconds on a clock that never jumps (its origin is arbitrary).
int64_t monotonic_ns();
// Sleeps until monotonic_ns() reads deadline_ns or later; an interrupted sleep resumes, so it
// never ends early. Returns at once when the deadline has passed.
void sleep_until_ns(int64_t deadline_ns);
// Asks the system to wake this thread's sleeps no later than slack_ns after their deadline
// (systems without such a setting ignore it).
void set_timer_slack_ns(int64_t slack_ns);
// This thread's timer slack in nanoseconds; -1 on systems without such a setting.
int64_t timer_slack_ns();

}  // namespace qnb::os
