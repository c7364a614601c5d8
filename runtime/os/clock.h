// The monotonic clock and sleeping to a deadline on it.
#pragma once

#include <cstdint>

namespace qnb::os {

// Nanoseconds on a clock that never jumps (its origin is arbitrary).
int64_t monotonic_ns();
// Sleeps until monotonic_ns() reads deadline_ns or later; an interrupted sleep resumes, so it
// never ends early. Returns at once when the deadline has passed.
void sleep_until_ns(int64_t deadline_ns);
// True where the system shows frames on a beat of its own and a frame is shown only after the
// program hands control back (the browser): the frame wait then ends at that beat, through
// wait_for_display_frame, and never spins.
bool frames_follow_display_beat();
// Waits for the frame due at `deadline_ns`: where frames follow the display's beat, until the
// first beat at or shortly before the deadline (always at least one beat); elsewhere the same
// as sleep_until_ns.
void wait_for_display_frame(int64_t deadline_ns);
// Asks the system to wake this thread's sleeps no later than slack_ns after their deadline
// (systems without such a setting ignore it).
void set_timer_slack_ns(int64_t slack_ns);
// This thread's timer slack in nanoseconds; -1 on systems without such a setting.
int64_t timer_slack_ns();

}  // namespace qnb::os
