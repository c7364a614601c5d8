// Frame-loop load: the runtime's own program entry draws a busy frame at 60 fps for the given
// time (a sprite reloaded from disk every second, so textures are made and freed, 200 sprite
// draws, lines, rectangles and text) and prints the resident memory every minute. The figure
// must stay flat after the first minute's warm-up.
//
//   scripts/with-display.sh build/bench/bench_frame_loop_load [seconds=600]
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/process_figures.h"
#include "runtime/quenbit.h"

namespace {

int g_seconds = 600;
std::string g_picture;

int main_routine() {
    qnb::load_sprite(qnb::RtString(g_picture), 1);
    const double start = qnb::read_timer_ms();
    double next_report = start;
    long frames = 0, first_minute_kb = 0, last_kb = 0;
    std::printf("%8s %10s %10s\n", "seconds", "frames", "RSS KB");
    for (;;) {
        double now = qnb::read_timer_ms();
        if (now - start >= g_seconds * 1000.0) break;
        if (frames % 60 == 0) qnb::load_sprite(qnb::RtString(g_picture), 1);
        for (int i = 0; i < 200; ++i) {
            qnb::draw_sprite_rotozoom(1, (i * 37 + int(frames)) % 640, (i * 53) % 480, double(i + frames), 1.0);
        }
        qnb::draw_rect(10, 10, 200, 40, 0x204080);
        qnb::draw_line(0, 0, 639, int(frames % 480), 0xFFFFFF);
        qnb::print_text(qnb::RtString("frame ") + qnb::RtString(int32_t(frames)), 12, 20, true);
        qnb::present_frame();
        ++frames;
        if (now >= next_report) {
            last_kb = qnb::bench::resident_kib();
            if (next_report - start >= 60000.0 && first_minute_kb == 0) first_minute_kb = last_kb;
            std::printf("%8.0f %10ld %10ld\n", (now - start) / 1000.0, frames, last_kb);
            std::fflush(stdout);
            next_report += 60000.0;
        }
    }
    double seconds = (qnb::read_timer_ms() - start) / 1000.0;
    last_kb = qnb::bench::resident_kib();
    std::printf("end: %ld frames in %.0f s (%.2f fps), RSS after the first minute %ld KB, at the end %ld KB\n",
                frames, seconds, double(frames) / seconds, first_minute_kb, last_kb);
    std::fflush(stdout);
    unlink(g_picture.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) g_seconds = std::max(1, std::atoi(argv[1]));
    setenv("QUENBIT_NO_MESSAGE_BOX", "1", 1);
    qnb::PixelImage picture;
    picture.resize(32, 32);
    for (size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = uint8_t(i * 13);
    g_picture = "/tmp/qnb_frame_load_" + std::to_string(getpid()) + ".png";
    if (!qnb::encode_image(qnb::RtString(g_picture), picture)) return 1;

    qnb::ProgramDescription program;
    program.settings.screen_width = 640;
    program.settings.screen_height = 480;
    program.settings.frame_rate = 60;
    program.title = "Frame loop load";
    program.main_routine = main_routine;
    return qnb::run_program(argc, argv, program);
}
