// Nearest table normal for a vertex normal. A unit normal is looked up in a cube map of the
// directions: each cell lists the few table vectors that can be the choice anywhere in it,
// and only those are compared, with the same distance and the same rule as the full scan.
// Vectors the map does not cover (tiny, infinite or NaN) take the full scan.
#include <algorithm>
#include <cmath>

#include "runtime/model3d/normal_table.h"

namespace qnb {

namespace {

// The distance the choice is made on; one expression for the full scan and the candidates,
// so both compute the very same values.
inline float normal_distance(float nx, float ny, float nz, float tx, float ty, float tz) {
    return std::fabs(nx * (nx - tx) + ny * (ny - ty) + nz * (nz - tz));
}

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

const NormalColumns& normal_columns() {
    static const NormalColumns table;
    return table;
}

uint8_t scan_all(float nx, float ny, float nz) {
    const NormalColumns& table = normal_columns();
    float d[kPaddedCount];
    for (int i = 0; i < kPaddedCount; ++i) d[i] = normal_distance(nx, ny, nz, table.x[i], table.y[i], table.z[i]);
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

// The cube map: a direction falls on the face of its largest component and there on a
// kCellsPerSide x kCellsPerSide grid of its other two components divided by that one.
constexpr int kCellsPerSide = 16;
constexpr int kMaxCandidates = 7;

// Face (0..5) and cell coordinates of a unit direction.
struct CellAddress {
    int face, u, v;
};

inline int cell_coordinate(float t) {
    const int c = int((t + 1.0f) * (0.5f * kCellsPerSide));
    return std::clamp(c, 0, kCellsPerSide - 1);
}

inline CellAddress cell_of(float nx, float ny, float nz) {
    const float ax = std::fabs(nx), ay = std::fabs(ny), az = std::fabs(nz);
    if (ax >= ay && ax >= az) return {nx >= 0 ? 0 : 1, cell_coordinate(ny / ax), cell_coordinate(nz / ax)};
    if (ay >= az) return {ny >= 0 ? 2 : 3, cell_coordinate(nx / ay), cell_coordinate(nz / ay)};
    return {nz >= 0 ? 4 : 5, cell_coordinate(nx / az), cell_coordinate(ny / az)};
}

struct CellCandidates {
    uint8_t count = 0;  // 0: more than kMaxCandidates, the cell takes the full scan
    uint8_t index[kMaxCandidates] = {};
    const uint8_t* begin() const { return index; }
    const uint8_t* end() const { return index + count; }
};

// The full scan's rule on a cell's candidates, in ascending index order: they give the same
// winner as the full scan as long as it is among them.
uint8_t choose(float nx, float ny, float nz, const CellCandidates& candidates) {
    const NormalColumns& table = normal_columns();
    float best = 10000.0f;
    int best_index = 0;
    for (int i : candidates) {
        const float d = normal_distance(nx, ny, nz, table.x[i], table.y[i], table.z[i]);
        if (d <= best) {
            best = d;
            best_index = i;
            if (d == 0) break;
        }
    }
    return uint8_t(best_index);
}

// For every cell, the table vectors that can win anywhere in it. The winner's dot product
// with a unit normal is within a few millionths of the largest one (the distance is
// |n.n - n.t| with n.n and |t| within about 1e-6 of 1, and float rounding adds about as
// much). For a cell seen from its centre c within an angle r, a vector at angle a from c has
// a dot product between cos(a + r) and cos(max(0, a - r)) with every direction of the cell,
// so a vector whose upper bound falls short of the best lower bound by more than kMargin can
// never win there.
class NormalGrid {
public:
    NormalGrid() {
        double unit[kModelNormalCount][3];
        for (int i = 0; i < kModelNormalCount; ++i) {
            const double x = kModelNormals[i][0], y = kModelNormals[i][1], z = kModelNormals[i][2];
            const double length = std::sqrt(x * x + y * y + z * z);
            unit[i][0] = x / length;
            unit[i][1] = y / length;
            unit[i][2] = z / length;
        }
        for (int face = 0; face < 6; ++face)
            for (int u = 0; u < kCellsPerSide; ++u)
                for (int v = 0; v < kCellsPerSide; ++v) fill_cell(face, u, v, unit);
    }

    const CellCandidates& cell(const CellAddress& at) const { return cells_[at.face][at.u][at.v]; }

private:
    static constexpr double kMargin = 1e-3;        // against about 1e-5 needed
    static constexpr double kRadiusMargin = 1e-4;  // directions rounded across a cell border

    // The unit direction at face coordinates (s, t) of a face.
    static void direction(int face, double s, double t, double out[3]) {
        const int axis = face / 2;
        const int first = axis == 0 ? 1 : 0, second = axis == 2 ? 1 : 2;
        out[axis] = face % 2 == 0 ? 1.0 : -1.0;
        out[first] = s;
        out[second] = t;
        const double length = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
        for (int k = 0; k < 3; ++k) out[k] /= length;
    }

    void fill_cell(int face, int u, int v, const double (&unit)[kModelNormalCount][3]) {
        const double step = 2.0 / kCellsPerSide;
        const double s0 = -1 + u * step, t0 = -1 + v * step;
        double centre[3];
        direction(face, s0 + step / 2, t0 + step / 2, centre);
        // A cell is a convex spherical quadrilateral: its farthest point from the centre is a corner.
        double cos_radius = 1;
        for (double s : {s0, s0 + step})
            for (double t : {t0, t0 + step}) {
                double corner[3];
                direction(face, s, t, corner);
                const double dot = centre[0] * corner[0] + centre[1] * corner[1] + centre[2] * corner[2];
                cos_radius = std::min(cos_radius, dot);
            }
        const double radius = std::acos(std::clamp(cos_radius, -1.0, 1.0)) + kRadiusMargin;
        const double cr = std::cos(radius), sr = std::sin(radius);
        double lower[kModelNormalCount], upper[kModelNormalCount];
        double best_lower = -2;
        for (int i = 0; i < kModelNormalCount; ++i) {
            const double dot = centre[0] * unit[i][0] + centre[1] * unit[i][1] + centre[2] * unit[i][2];
            const double c = std::clamp(dot, -1.0, 1.0);
            const double s = std::sqrt(1 - c * c);
            // cos(a + r) and cos(max(0, a - r)) from cos a and sin a (a in 0..pi).
            lower[i] = c <= -cr ? -1.0 : c * cr - s * sr;
            upper[i] = c >= cr ? 1.0 : c * cr + s * sr;
            best_lower = std::max(best_lower, lower[i]);
        }
        CellCandidates& cell = cells_[face][u][v];
        int count = 0;
        for (int i = 0; i < kModelNormalCount; ++i) {
            if (upper[i] < best_lower - kMargin) continue;
            if (count == kMaxCandidates) {
                cell.count = 0;
                return;
            }
            cell.index[count++] = uint8_t(i);
        }
        cell.count = uint8_t(count);
    }

    CellCandidates cells_[6][kCellsPerSide][kCellsPerSide];
};

}  // namespace

uint8_t nearest_normal_index(float nx, float ny, float nz) {
    const float squared = nx * nx + ny * ny + nz * nz;
    if (squared > 1e-7f) {
        const float length = std::sqrt(squared);
        nx /= length;
        ny /= length;
        nz /= length;
    }
    if (!(squared > 1e-7f) || !std::isfinite(squared)) return scan_all(nx, ny, nz);
    static const NormalGrid grid;
    const CellCandidates& candidates = grid.cell(cell_of(nx, ny, nz));
    if (candidates.count == 0) return scan_all(nx, ny, nz);
    return choose(nx, ny, nz, candidates);
}

}  // namespace qnb
