// The vertex-normal table of model files: 162 unit vectors, addressed by a one-byte index.
#pragma once

#include <cstdint>

namespace qnb {

constexpr int kModelNormalCount = 162;
extern const float kModelNormals[kModelNormalCount][3];

// The table index for a normal: the vector is normalised (unless its squared length is
// 1e-7 or less), then the index with the smallest |n . (n - t)| wins, a later equal value
// replacing an earlier one; an exact 0 stops the search.
uint8_t nearest_normal_index(float nx, float ny, float nz);

}  // namespace qnb
