// A small sprite game: move the ship with the arrow keys and catch the stars that bounce
// around the window. Each catch plays a sound effect and adds to the score shown at the top.
//
// Shows: loading sprites and a sound, keyboard input, pixel-exact collision, text.
#include <algorithm>

#include "example_frames.h"
#include "runtime/quenbit.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr int kShip = 1, kStar = 2;  // sprite slots: any free numbers will do
constexpr int kChime = 0;            // sound slot
constexpr int kStars = 5;

struct Star {
    double x, y, dx, dy;
};

// A new star starts somewhere in the top third of the window, heading down at a slant.
Star new_star() {
    Star s{};
    s.x = qnb::random_below_or_equal(kWidth - 32);
    s.y = qnb::random_below_or_equal(kHeight / 3);
    s.dx = qnb::random_below_or_equal(6) - 3.0;
    s.dy = 1.0 + qnb::random_below_or_equal(3);
    return s;
}

int32_t score = 0;

// Called once when the program ends, however it ends.
void on_quit() { qnb::print_out("final score: " + qnb::int_to_text(score) + "\n"); }

const qnb::HandlerEntry kHandlers[] = {{on_quit, "QNB_ON_QUIT"}, {nullptr, nullptr}};

int main_routine() {
    // Pictures and sounds are files (here made by the build into media/ beside the program;
    // relative names start from the program's folder). A missing file leaves the slot empty
    // and sets the last error, which we show.
    qnb::clear_last_error();
    qnb::load_sprite("media/ship.png", kShip);
    qnb::load_sprite("media/star.png", kStar);
    qnb::load_sound("media/chime.wav", kChime, 2);  // 2 voices: a chime may overlap itself
    qnb::set_colour_key(0x000000);                  // black is transparent in the font
    qnb::load_font("media/font.bmp", 1);            // a bitmap font picture, as font 1
    qnb::set_colour_key(qnb::kDefaultColourKey);
    if (qnb::last_error().code != 0) qnb::print_err("media: " + qnb::last_error_text() + "\n");

    qnb::seed_random(7);  // the same game every run
    Star stars[kStars];
    for (Star& s : stars) s = new_star();
    // The first star heads straight for the ship, so even an idle player catches one.
    stars[0] = {kWidth / 2.0 - 8, 40.0, 0.0, 4.0};
    int ship_x = kWidth / 2 - 24, ship_y = kHeight - 120;

    qnb::set_background_colour(0x301008);  // R + G*256 + B*65536: a dark blue
    for (;;) {
        // Keyboard: key_down takes the runtime's key codes (203 Left, 205 Right, 200 Up,
        // 208 Down) and is 1 while the key is held.
        if (qnb::key_down(qnb::kKeyLeft)) ship_x -= 5;
        if (qnb::key_down(qnb::kKeyRight)) ship_x += 5;
        if (qnb::key_down(qnb::kKeyUp)) ship_y -= 5;
        if (qnb::key_down(qnb::kKeyDown)) ship_y += 5;
        ship_x = std::clamp(ship_x, 0, kWidth - 48);
        ship_y = std::clamp(ship_y, 30, kHeight - 48);

        for (Star& s : stars) {
            s.x += s.dx;
            s.y += s.dy;
            if (s.x < 0 || s.x > kWidth - 32) s.dx = -s.dx;
            if (s.y < 30 || s.y > kHeight - 32) s.dy = -s.dy;
            // Pixel-exact: the transparent corners of the two pictures do not count.
            if (qnb::sprite_collision(kShip, ship_x, ship_y, kStar, int(s.x), int(s.y))) {
                ++score;
                // Pan follows the star across the window: -1 left .. 1 right.
                qnb::play_sound(kChime, s.x / kWidth * 2.0 - 1.0, 0.8);
                s = new_star();
            }
            qnb::draw_sprite(kStar, int(s.x), int(s.y));
        }
        qnb::draw_sprite(kShip, ship_x, ship_y);

        // The score line: text on a black bar.
        qnb::draw_rect(0, 0, kWidth, 26, 0x000000);
        qnb::print_text("Score: " + qnb::int_to_text(score), 10, 5, true);
        const qnb::RtString help = "Arrows move, Escape ends";  // right-aligned by its width
        qnb::print_text(help, kWidth - 10 - qnb::text_width(help, true), 5, true);

        example::end_after_frames_if_asked();
        qnb::present_frame();  // shows the frame and waits for the next one (60 a second)
    }
}

}  // namespace

int main(int argc, char** argv) {
    qnb::ProgramDescription program;
    program.settings.screen_width = kWidth;
    program.settings.screen_height = kHeight;
    program.title = "Sprite game";
    program.handlers = kHandlers;
    program.main_routine = main_routine;
    return qnb::run_program(argc, argv, program);
}
