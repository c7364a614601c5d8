// Alpha mode, alpha test and smoothing: the switches every 2D draw obeys.
#pragma once

namespace qnb {

// 0: blending off; > 0: additive at min(level, 1); < 0: normal blending at min(-level, 1).
// The current colour becomes (1, 1, 1, alpha level).
void set_alpha_mode(double level);
// Pixels whose alpha is not above the threshold are not drawn; 1 or more switches it off.
void set_alpha_test(double threshold);
// Linear (on) or nearest (off) texture filtering for every later draw.
void set_smoothing(bool on);

// For the draws (after a flush): the 2D program's alpha test set back from the stored threshold.
void restore_alpha_test();

}  // namespace qnb
