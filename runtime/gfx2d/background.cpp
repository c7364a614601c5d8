// Background records and the clear-colour switch (plain data).
#include "runtime/gfx2d/background.h"

namespace qnb {

namespace {

// Eight records, indexed 0..7; background_picture never reaches this array with an index outside
// that range.
BackgroundPicture g_backgrounds[kBackgroundRecords];
BackgroundPicture g_detached;
bool g_clearing = true;
int32_t g_clear_colour = 0;

}  // namespace

BackgroundPicture& background_picture(int32_t n) {
    if (n < 0 || n >= kBackgroundRecords) {
        // The detached record is reset on every out-of-range call, so such a caller always gets an
        // empty record, whatever an earlier caller wrote into it.
        g_detached = BackgroundPicture{};
        return g_detached;
    }
    return g_backgrounds[n];
}

bool background_clearing() { return g_clearing; }
int32_t background_clear_colour() { return g_clear_colour; }

void set_background_clearing(bool on, int32_t colour) {
    g_clearing = on;
    // Turning clearing off keeps the previous colour, so background_clear_colour still returns it.
    if (on) g_clear_colour = colour;
}

}  // namespace qnb
