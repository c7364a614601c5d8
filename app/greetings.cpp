/*
 * Reads up to 256 lines of a text file, then scrolls them upward one pixel per presented frame,
 * each line centred, over a stretched background picture under a translucent dark veil. A held F
 * ends it early.
 */
#include "app/greetings.h"

#include "app/screens.h"
#include "app/track_catalogue.h"
#include "runtime/gfx2d/background.h"        // set_background_colour
#include "runtime/gfx2d/fonts.h"             // load_font, set_font, print_text, get_font_size
#include "runtime/gfx2d/sprite_commands.h"   // load_sprite
#include "runtime/quenbit.h"

namespace qnb::disk {

namespace {

constexpr int32_t kVeilColour = 0x230000;  // dark blue
constexpr int32_t kKeyF = 33;
constexpr int32_t kMaxLines = 256;
constexpr double kLineSpacing = 20;

}  // namespace

int run_greetings(const RtString& text_file, const RtString& background_file) {
    RtArray<RtString> text_Str;
    text_Str.dim(kMaxLines, 0, 0, 0);
    double maxline = 0;
    double fx = 0;
    double fy = 0;
    get_font_size(fx, fy);
    // The font height plus eight only sets where the scroll stops. With a 16-pixel font and 10
    // lines it runs until zt reaches -240, while the lines themselves are spaced kLineSpacing
    // apart.
    fy = fy + 8;
    set_background_colour(0);
    load_sprite(background_file, kBackgroundSlot);

    for (int32_t line = 0; line < kMaxLines; ++line) {
        const RtString a_Str = line_read(text_file, line);
        // NO_FILE ends the routine before any frame is drawn. NO_DATA stops reading, and the lines
        // read so far still scroll.
        if (a_Str == "NO_FILE") return 0;
        if (a_Str == "NO_DATA") break;
        text_Str.at(line) = a_Str;
        maxline = maxline + 1;
    }

    // The scroll starts at the screen's width and moves one pixel per frame until the last
    // line has passed the top.
    for (double zt = resx; zt >= -(fy * maxline); zt = zt - 1) {
        draw_sprite(kPictureSlot, 0, 0);
        draw_sprite_stretched(kBackgroundSlot, 0, 0, int32_t(resx), int32_t(resy));
        set_alpha_mode(-0.8);
        draw_rect(0, 0, int32_t(resx), int32_t(resy), kVeilColour);
        for (int32_t z = 0; z < int32_t(maxline); ++z) {
            const double dz = z * kLineSpacing + zt;
            // Centres by character count: on an 800-pixel screen, 10 characters of a 12-pixel font
            // start at (800 - 120) / 2 = 340.
            const double dx = (resx - text_Str.at(z).length() * fx) * 0.5;
            // Only lines between 20 pixels above the top and the bottom edge are printed.
            if (dz < resy && dz > -kLineSpacing) print_text(text_Str.at(z), dx, dz, 0);
        }
        end_frame();
        if (key_down(kKeyF) == 1) return 0;
    }
    return 0;
}

}  // namespace qnb::disk
