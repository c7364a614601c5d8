// Commands that wait for the user, built on the idle step.
#pragma once

namespace qnb {

// Empties the typed-character queue, waits until a character is typed, then empties the
// queue again. Returns at once when there is no window to type into.
void wait_for_key();
// Waits until every mouse button is up, then until one goes down, then until all are up.
// Returns at once when there is no window.
void wait_for_mouse_click();

}  // namespace qnb
