// The music disk's track screen while a track of the album plays at 800 x 600: frames per
// second held at 60 and process CPU time per second, with present_frame's wait and with the
// former wait as the reference; memory, and the time one track screen takes with the picture
// cached and with the picture decoded on every frame.
//
//   scripts/with-display.sh build/bench/bench_app_player
#include <time.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "app/screens.h"
#include "app/track_catalogue.h"
#include "bench/former_frame_wait.h"
#include "bench/process_figures.h"
#include "runtime/quenbit.h"

namespace {

using namespace qnb;
using namespace qnb::disk;

struct FrameFigures {
    double draw_ms = 0;     // drawing the screen (commands issued)
    double present_ms = 0;  // present_frame: swap, rasterising, pacing
    int frames = 0;
};

FrameFigures run_frames(int frames, void (*present)() = present_frame) {
    FrameFigures f;
    for (int n = 0; n < frames; ++n) {
        const double t0 = read_timer_ms();
        draw_track_screen(songs, 0, resx, resy);
        const double t1 = read_timer_ms();
        present();
        const double t2 = read_timer_ms();
        f.draw_ms += t1 - t0;
        f.present_ms += t2 - t1;
        ++f.frames;
    }
    return f;
}

struct PacedFigures {
    int frames = 0;
    double wall_ms = 0;
    double cpu_ms = 0;
    double frames_per_second() const { return frames * 1000.0 / wall_ms; }
    double cpu_per_second() const { return cpu_ms * 1000.0 / wall_ms; }
};

// Adds a turn of paced frames, after a few unmeasured ones that pick up the schedule again.
void run_paced(int frames, void (*present)(), PacedFigures& f) {
    run_frames(10, present);
    const double wall0 = read_timer_ms();
    const double cpu0 = qnb::bench::process_cpu_ms();
    f.frames += run_frames(frames, present).frames;
    f.wall_ms += read_timer_ms() - wall0;
    f.cpu_ms += qnb::bench::process_cpu_ms() - cpu0;
}

void print_paced(const char* name, const PacedFigures& f) {
    std::printf("  %-24s frames per second held %6.2f (%d in %.0f ms), process CPU time per second %6.1f ms\n",
                name, f.frames_per_second(), f.frames, f.wall_ms, f.cpu_per_second());
}

int bench_main() {
    // The album lies beside the music disk: <build>/app/Media, and this program is in <build>/bench.
    RtString folder = program_file_path();
    std::string path = folder.str();
    path = path.substr(0, path.find_last_of('/'));
    path = path.substr(0, path.find_last_of('/')) + "/app/Media";
    if (set_current_directory(RtString(path)) != 1) {
        std::printf("no media folder at %s: build the musicdisk target first\n", path.c_str());
        return 1;
    }
    load_font("smalfont2.bmp", 1);
    set_font(1);
    songs.dim(13, 0, 0, 0);
    fill_catalogue(songs);
    resx = 800;
    resy = 600;
    set_screen(800, 600, 0);
    play_music(songs.at(0).music_file, 0);
    run_frames(30);  // warm-up

    // Paced at 60 frames per second, as the disk runs, taking turns with the former wait so
    // that a change in the machine's load falls on both alike.
    PacedFigures paced, former;
    for (int turn = 0; turn < 3; ++turn) {
        run_paced(100, present_frame, paced);
        run_paced(100, qnb::bench::present_frame_with_former_wait, former);
    }
    const long rss = qnb::bench::resident_kib();
    const int playing = is_music_playing();

    // Unpaced: how long the screen itself takes, cached and decoded every frame.
    set_frame_rate(0);
    const FrameFigures cached = run_frames(200);
    set_picture_cache(false);
    const FrameFigures decoding = run_frames(60);
    set_picture_cache(true);
    set_frame_rate(60);

    std::printf("track screen at 800 x 600 while track 1 plays (music playing: %d), load average %s\n",
                playing, qnb::bench::load_average_text().c_str());
    print_paced("present_frame", paced);
    print_paced("former wait (reference)", former);
    std::printf("  CPU time, present_frame / reference: %.2fx\n",
                paced.cpu_per_second() / former.cpu_per_second());
    std::printf("  resident memory while playing %7.1f MiB\n", rss / 1024.0);
    std::printf("  one frame, picture cached:   draw %7.3f ms + present %7.3f ms = %7.3f ms\n",
                cached.draw_ms / cached.frames, cached.present_ms / cached.frames,
                (cached.draw_ms + cached.present_ms) / cached.frames);
    std::printf("  one frame, decoded per frame: draw %7.3f ms + present %7.3f ms = %7.3f ms\n",
                decoding.draw_ms / decoding.frames, decoding.present_ms / decoding.frames,
                (decoding.draw_ms + decoding.present_ms) / decoding.frames);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    ProgramDescription program;
    program.settings.screen_width = 800;
    program.settings.screen_height = 600;
    program.settings.frame_rate = 60;
    program.title = "musicdisk benchmark";
    program.main_routine = bench_main;
    return run_program(argc, argv, program);
}
