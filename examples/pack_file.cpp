// Media from a pack appended to the program: one file to hand out, holding its own pictures,
// sounds and texts. After the link, the build runs
//
//   packtool append example_pack_file logo.png=packed/logo.png chime.wav=packed/chime.wav
//                                     pack_note.txt=packed/note.txt
//
// At start-up the runtime takes the program's own file as its pack file; any name that is no
// file on disk is then looked up among the pack's members. Loading needs no other change.
//
// Shows: reading pictures, sounds and text lines through the pack, file channels.
#include "example_frames.h"
#include "runtime/quenbit.h"

namespace {

constexpr int kWidth = 640, kHeight = 360;
constexpr int kLogo = 1, kChime = 0;

int main_routine() {
    // No folder named "packed" exists beside the program: these come from the pack.
    qnb::clear_last_error();
    qnb::load_sprite("packed/logo.png", kLogo);
    qnb::load_sound("packed/chime.wav", kChime, 1);
    if (qnb::last_error().code != 0) qnb::print_err("pack: " + qnb::last_error_text() + "\n");

    // A text member, read line by line through a file channel like any file.
    qnb::RtArray<qnb::RtString> lines;
    if (qnb::open_file(0, "packed/note.txt", 1)) {
        while (!qnb::end_of_file(0)) qnb::push_back(lines, qnb::read_line(0));
        qnb::close_file(0);
    }
    for (int32_t i = 0; i < qnb::array_size(lines, 0); ++i) qnb::print_out(lines.at(i) + "\n");

    qnb::play_sound(kChime, 0.0, 0.7);
    qnb::set_background_colour(0x302018);
    for (int frame = 0;; ++frame) {
        // The logo swings from side to side.
        const int x = 256 + int(200 * qnb::sin_deg(frame * 2.0));
        qnb::draw_sprite(kLogo, x, 24);
        for (int32_t i = 0; i < qnb::array_size(lines, 0); ++i) qnb::print_text(lines.at(i), 24, 120 + i * 20, true);
        const qnb::RtString pack = qnb::pack_file();
        qnb::print_text("pack file: " + qnb::substring(pack, qnb::find_text_reverse(pack, "/", -1) + 1, -1), 24, 320, true);

        example::end_after_frames_if_asked();
        qnb::present_frame();
    }
}

}  // namespace

int main(int argc, char** argv) {
    qnb::ProgramDescription program;
    program.settings.screen_width = kWidth;
    program.settings.screen_height = kHeight;
    program.title = "Pack file";
    program.main_routine = main_routine;
    return qnb::run_program(argc, argv, program);
}
