// How freed memory goes back to the system.
#pragma once

namespace qnb::os {

// From now on, blocks of a megabyte and more (pictures being decoded, texture buffers, the
// driver's copies of textures) are given back to the system as soon as they are freed, and the
// heap keeps little free memory at its top. Called once, before the engine allocates anything
// large: a process that loads a picture now and then should not keep the largest one it ever
// loaded as idle heap.
void release_large_blocks_when_freed();

}  // namespace qnb::os
