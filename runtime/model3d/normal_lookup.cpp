// Nearest table normal for a vertex normal.
#include <cmath>

#include "runtime/model3d/normal_table.h"

namespace qnb {

namespace {
// The table split by axis, so the distances of all 162 vectors are computed in one loop the
// compiler can vectorise.
// Padded to a multiple of 4 so the loop has no remainder; the padding is never scanned.
constexpr int kPaddedCount = (kModelNormalCount + 3) / 4 * 4;
struct NormalColumns {
    float x[kPaddedCount] = {}, y[kPaddedCount] = {}, z[kPaddedCount] = {};
    NormalColumns() {
        for (int i = 0; i < kModelNormalCount; ++i) {
            x[i] = kModelNormals[i][0];
            y[i] = kModelNormals[i][1];
            z[i] = kModelNormals[i][2];
        }
    }
};
}  // namespace

uint8_t nearest_normal_index(float nx, float ny, float nz) {
    static const NormalColumns table;
    const float squared = nx * nx + ny * ny + nz * nz;
    if (squared > 1e-7f) {
        const float length = std::sqrt(squared);
        nx /= length;
        ny /= length;
        nz /= length;
    }
    float d[kPaddedCount];
    for (int i = 0; i < kPaddedCount; ++i)
        d[i] = std::fabs(nx * (nx - table.x[i]) + ny * (ny - table.y[i]) + nz * (nz - table.z[i]));
    // The scan in index order from a best of 10,000: a later equal distance replaces an
    // earlier one, and an exact 0 ends the scan at once.
    float best = 10000.0f;
    int best_index = 0;
    for (int i = 0; i < kModelNormalCount; ++i) {
        if (d[i] <= best) {
            best = d[i];
            best_index = i;
            if (d[i] == 0) break;
        }
    }
    return uint8_t(best_index);
}

}  // namespace qnb
