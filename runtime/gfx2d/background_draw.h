// Drawing the tiled background picture over the whole target, as the frame's first draw.
#pragma once

#include <cstdint>

namespace qnb {

// Draws background record n when it has tiles: opaque, unblended, column by column from the
// top-left, each tile T x T pixels with nearest filtering. Leaves blending off, alpha level 1,
// no texture and the alpha test as the stored threshold says, so a frame with a background
// starts in the plain alpha mode.
void draw_background(int32_t n);

}  // namespace qnb
