// The background picture: a screen-filling picture cut into square tiles, drawn at the start of
// every frame instead of clearing the colour buffer; or, without one, the per-frame clear colour.
#pragma once

#include <cstdint>

#include "runtime/core/rt_string.h"

namespace qnb {

inline constexpr int32_t kBackgroundRecords = 8;
inline constexpr int32_t kBackgroundTilesPerSide = 8;

struct BackgroundTile {
    uint32_t texture = 0;
    int16_t tex_width = 0;   // all four equal to the tile size
    int16_t tex_height = 0;
    int16_t draw_width = 0;
    int16_t draw_height = 0;
};

struct BackgroundPicture {
    uint8_t columns = 0;  // tile columns and rows in use, at most 8 each
    uint8_t rows = 0;
    BackgroundTile tiles[kBackgroundTilesPerSide * kBackgroundTilesPerSide];  // column * 8 + row

    bool has_tiles() const { return columns > 0 && rows > 0; }
    BackgroundTile& tile(int32_t column, int32_t row) { return tiles[column * kBackgroundTilesPerSide + row]; }
    const BackgroundTile& tile(int32_t column, int32_t row) const {
        return tiles[column * kBackgroundTilesPerSide + row];
    }
};

// Record n (0..7; others give a detached empty record). The commands use record 0.
BackgroundPicture& background_picture(int32_t n);

// Whether the colour buffer is cleared at the start of each frame (set_background_colour -1
// stops it), and the clear colour as R + G*256 + B*65536.
bool background_clearing();
int32_t background_clear_colour();
// Internal: records the clearing switch and, when on, the clear colour.
void set_background_clearing(bool on, int32_t colour);

// Loads the picture into record 0 as tiles of min(max texture size, 512) and draws it once.
// On failure: last error 3, record 0 freed, clear colour black.
void load_background(const RtString& name);
// Frees record 0; -1 stops the per-frame clearing, any other colour becomes the clear colour
// and the colour buffer is cleared at once.
void set_background_colour(int32_t colour);
// Deletes record n's tile textures and empties it.
void free_background(int32_t n);

// The per-frame step before drawing: draws background record 0 when it has tiles, else clears
// the colour buffer unless clearing is off.
void prepare_back_buffer();
// The same where a page shows whatever its buffer holds each time the program hands control
// back (the browser): the clear waits for the frame's first draw, so that a program that
// sleeps after a frame keeps showing that frame rather than a cleared buffer.
void prepare_back_buffer_on_first_draw();

}  // namespace qnb
