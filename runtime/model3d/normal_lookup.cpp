// Nearest table normal for a vertex normal.
#include <cmath>

#include "runtime/model3d/normal_table.h"

namespace qnb {

uint8_t nearest_normal_index(float nx, float ny, float nz) {
    const float squared = nx * nx + ny * ny + nz * nz;
    if (squared > 1e-7f) {
        const float length = std::sqrt(squared);
        nx /= length;
        ny /= length;
        nz /= length;
    }
    float best = 10000.0f;
    int best_index = 0;
    for (int i = 0; i < kModelNormalCount; ++i) {
        const float* t = kModelNormals[i];
        const float d = std::fabs(nx * (nx - t[0]) + ny * (ny - t[1]) + nz * (nz - t[2]));
        if (d <= best) {
            best = d;
            best_index = i;
            if (d == 0) break;
        }
    }
    return uint8_t(best_index);
}

}  // namespace qnb
