// Model file encoding and decoding: a 100-frame model of 10,000 vertices, in memory and
// through a disk file, with the writer's time over the reader's.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "runtime/model3d/model_file.h"
#include "runtime/model3d/normal_table.h"

int main() {
    using namespace qnb;
    using Clock = std::chrono::steady_clock;
    // Four colours, each indexed by a vertex as k % 4.
    Model model;
    model.colours = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFFFFFFFFu};
    // Each frame walks a circle of radius 10 with z cycling 0..99. For k = 250, u = 0.5 and v =
    // 0.02.
    for (int f = 0; f < 100; ++f) {
        std::vector<ModelVertex> frame(10000);
        for (int k = 0; k < 10000; ++k) {
            ModelVertex& v = frame[size_t(k)];
            float a = float(k) * 0.01f + float(f) * 0.1f;
            v.x = std::cos(a) * 10;
            v.y = std::sin(a) * 10;
            v.z = float(k % 100);
            v.nx = std::cos(a);
            v.ny = std::sin(a * 1.3f);
            v.nz = std::cos(a * 0.7f);
            v.u = float(k % 100) / 100;
            v.v = float(k / 100) / 100;
            v.colour_index = uint8_t(k % 4);
        }
        model.frames.push_back(std::move(frame));
    }
    // Keeps the fastest of the runs, the one least disturbed by other work on the machine.
    auto best_ms = [](int runs, auto&& work) {
        double best = 1e30;
        for (int r = 0; r < runs; ++r) {
            auto t0 = Clock::now();
            work();
            double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            best = ms < best ? ms : best;
        }
        return best;
    };
    std::vector<uint8_t> bytes;
    // The encoded bytes are kept as the decoder's input.
    double encode = best_ms(5, [&] { bytes = encode_model(model); });
    Model back;
    double decode = best_ms(5, [&] { decode_model(bytes.data(), bytes.size(), back); });
    char path[] = "/tmp/qnb_bench_model_XXXXXX";
    // mkstemp only reserves a unique name; the descriptor is closed because the file is written by
    // path.
    int fd = mkstemp(path);
    if (fd >= 0) close(fd);
    double write = best_ms(5, [&] { write_model_file(RtString(path), model); });
    double read = best_ms(5, [&] { read_model_file(RtString(path), back); });
    unlink(path);
    // The nearest-normal lookup alone, for every vertex of the model.
    volatile unsigned sink = 0;
    // Adding into the volatile sink keeps the sum in use, so the lookups cannot be dropped as dead
    // code.
    double lookup = best_ms(5, [&] {
        unsigned sum = 0;
        for (const auto& frame : model.frames)
            for (const ModelVertex& v : frame) sum += nearest_normal_index(v.nx, v.ny, v.nz);
        sink = sink + sum;
    });
    std::printf("model of 100 frames x 10,000 vertices (%zu bytes), best of 5, ms\n", bytes.size());
    std::printf("%-24s %8.1f\n%-24s %8.1f\n%-24s %8.1f\n%-24s %8.1f\n%-24s %8.1f\n", "encode", encode,
                "  of it normal lookup", lookup, "decode", decode, "write_model_file", write, "read_model_file",
                read);
    // A ratio above 1 means writing the file takes longer than reading it.
    std::printf("%-24s %7.2fx\n", "ratio write / read", write / read);
    // Taken from the last read_model_file run, showing the frames came back.
    std::printf("frames read back: %d\n", back.frame_count());
    return 0;
}
