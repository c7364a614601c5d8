// Fonts and text: a bitmap font loaded from a picture, text printed in fixed cells and
// proportionally, measured, centred and wrapped.
//
// A bitmap font is an ordinary picture: 16 cells across, one cell per character code (16
// rows for 256 characters, 8 rows for 128). The runtime measures each glyph's ink, so text can
// be printed proportionally (each glyph as wide as its ink) or in fixed cells (columns line up).

#include "example_frames.h"
#include "runtime/quenbit.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr int kFont = 1;  // fonts 0..31; font 0 is the built-in one

// Prints words on lines no wider than `width` pixels, starting at (x, y); returns the y
// below the last line. text_width tells how wide a text will print.
int print_wrapped(const qnb::RtString& text, int x, int y, int width, int line_height) {
    qnb::RtString line, word;
    auto flush_word = [&] {
        const qnb::RtString candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && qnb::text_width(candidate, true) > width) {
            qnb::print_text(line, x, y, true);
            y += line_height;
            line = word;
        } else {
            line = candidate;
        }
        word.clear();
    };
    for (uint32_t i = 0; i < text.length(); ++i) {
        if (text[i] == ' ') flush_word();
        else word.append_char(text[i]);
    }
    flush_word();
    qnb::print_text(line, x, y, true);
    return y + line_height;
}

int main_routine() {
    // Loads the picture as font 1 and makes it the current font. This picture is white ink on
    // black: with black as the colour key while it loads, the black becomes transparent, and
    // the runtime can measure each glyph's ink for proportional text. A missing picture leaves
    // the built-in font in its place (and last error 3), so text still shows.
    qnb::set_colour_key(0x000000);
    qnb::load_font("media/font.bmp", kFont);
    qnb::set_colour_key(qnb::kDefaultColourKey);
    int cell_width = 0, cell_height = 0;
    qnb::get_font_size(cell_width, cell_height);

    const qnb::RtString sample = "Quick brown foxes jump 1234";
    const qnb::RtString story =
        "Proportional text suits sentences like this one, which wrap at the width of the box "
        "on the right; fixed cells suit tables and scores.";
    qnb::set_background_colour(0x2A1A10);
    for (int frame = 0;; ++frame) {
        // Colours are R + G*256 + B*65536.
        qnb::draw_rect(16, 56, 608, 84, 0x603010);
        qnb::draw_rect(16, 156, 300, 300, 0x104020);
        qnb::draw_rect(332, 156, 292, 300, 0x402040);

        // A title centred with its measured width.
        const qnb::RtString title = "Fonts and text";
        qnb::print_text(title, (kWidth - qnb::text_width(title, true)) / 2, 18, true);

        // The same text fixed and proportional: text_width says how wide each prints.
        qnb::print_text(sample, 24, 64, false);
        qnb::print_text(sample, 24, 104, true);
        qnb::draw_rect(24, 84, qnb::text_width(sample, false), 2, 0x00C0FF);
        qnb::draw_rect(24, 124, qnb::text_width(sample, true), 2, 0x40FF40);

        // A small table: fixed cells keep the columns straight.
        qnb::print_text("fixed cells:", 24, 164, true);
        const char* rows[] = {"name    score", "Ada       950", "Lin      1200", "Sam        75"};
        for (int r = 0; r < 4; ++r) qnb::print_text(rows[r], 24, 200 + r * cell_height, false);
        qnb::print_text("cell " + qnb::int_to_text(cell_width) + " x " + qnb::int_to_text(cell_height), 24, 290, true);

        // The font is a picture in a sprite slot, so it can be drawn like any sprite.
        qnb::draw_sprite_stretched(qnb::font_sprite_id(kFont), 24, 316, 96, 128);

        // Wrapped proportional text; a counter printed each frame.
        const int below = print_wrapped(story, 344, 164, 270, cell_height + 4);
        qnb::print_text("frame " + qnb::int_to_text(frame), 344, below + 12, true);

        // Back to the built-in font (font 0) for one line, then font 1 again.
        qnb::set_font(0);
        qnb::print_text("the built-in font, always there", 344, 430, true);
        qnb::set_font(kFont);

        example::end_after_frames_if_asked();
        qnb::present_frame();
    }
}

}  // namespace

int main(int argc, char** argv) {
    qnb::ProgramDescription program;
    program.settings.screen_width = kWidth;
    program.settings.screen_height = kHeight;
    program.title = "Fonts and text";
    program.main_routine = main_routine;
    return qnb::run_program(argc, argv, program);
}
