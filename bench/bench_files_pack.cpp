// Pack member decompression throughput (MB/s of output) for a 16 MiB member of mixed text and
// binary, in the LZ mode and the LZO1X mode, through resolve_name as programs use it; beside
// `lzop -d` of the same data (a whole process: start, read, decompress, write to /dev/null).
//
//   build/bench/bench_files_pack
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "runtime/files/file_system.h"
#include "runtime/files/memory_file.h"
#include "runtime/files/name_resolution.h"
#include "runtime/files/pack_archive.h"

namespace {

using namespace qnb;
using Clock = std::chrono::steady_clock;

// 16 × 2^20 = 16,777,216 bytes.
constexpr size_t kMemberBytes = 16u << 20;
constexpr int kRuns = 5;

// Text of a small vocabulary (about four fifths of the bytes) mixed with runs of binary.
std::vector<uint8_t> mixed_data() {
    // A fixed seed gives the same member on every run.
    std::mt19937 rng(2026);
    const char* words[] = {"track ", "artist ", "title ", "picture ", "greetings ", "the ", "of ", "and ",
                           "music ", "disk ", "0x", "12", "\r\n", "volume=", "[Video]\r\n"};
    std::vector<uint8_t> out;
    out.reserve(kMemberBytes);
    while (out.size() < kMemberBytes) {
        // About one pick in 200 starts a binary run of 64 to 575 bytes. The rest append a word.
        if (rng() % 200 == 0) {
            size_t n = 64 + rng() % 512;
            // Binary: half noise, half a slowly changing gradient like picture rows.
            uint8_t base = uint8_t(rng());
            // Odd positions get noise. Even positions get base + i / 8, which rises by one every 8
            // bytes and wraps within uint8_t.
            for (size_t i = 0; i < n; ++i) out.push_back(i % 2 ? uint8_t(rng()) : uint8_t(base + i / 8));
        } else {
            const char* w = words[rng() % (sizeof words / sizeof *words)];
            while (*w) out.push_back(uint8_t(*w++));
        }
    }
    // The last word may overshoot, so the member is trimmed to exactly kMemberBytes.
    out.resize(kMemberBytes);
    return out;
}

// The process exits on the first failed run, so every reported time comes from runs that passed
// their check.
double best_ms(const std::function<bool()>& run) {
    double best = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        auto start = Clock::now();
        if (!run()) {
            std::fprintf(stderr, "run failed\n");
            std::exit(1);
        }
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (ms < best) best = ms;
    }
    return best;
}

void report(const char* what, size_t stored, double ms) {
    // MB here means 10^6 bytes. For example, 40 ms for the member gives 16.78 MB / 0.04 s ≈ 419
    // MB/s.
    std::printf("%-34s %9.1f ms  %8.1f MB/s  (stored %zu bytes, %.1f%%)\n", what, ms,
                double(kMemberBytes) / 1e6 / (ms / 1000.0), stored, 100.0 * double(stored) / double(kMemberBytes));
}

}  // namespace

int main() {
    std::vector<uint8_t> data = mixed_data();
    std::printf("member: %zu bytes of mixed text and binary, best of %d runs\n", data.size(), kRuns);

    for (bool lzo : {false, true}) {
        std::vector<uint8_t> image;
        build_pack({PackInput{"Media/data.bin", data}}, lzo, false, image);
        // The pack image is registered by memory file name, and the compression mode is set to
        // match the image just built.
        set_pack_file(memory_file_name(image.data(), image.size()));
        set_pack_compression(lzo ? kPackLzo1x : kPackLz);
        size_t produced = 0;
        double ms = best_ms([&] {
            RtString name = resolve_name("Media/data.bin", true);
            const uint8_t* bytes = nullptr;
            // The resolved name must parse to a memory buffer. The run passes only when the length
            // and the last byte match the original.
            if (!parse_memory_file_name(name, &bytes, &produced)) return false;
            return produced == data.size() && bytes[produced - 1] == data.back();
        });
        std::vector<PackEntry> entries;
        PackSource source;
        source.length = int64_t(image.size());
        // Reads are served straight from the in-memory image at the requested offset.
        source.read = [&image](int64_t offset, void* dst, size_t n) {
            std::memcpy(dst, image.data() + offset, n);
            return true;
        };
        // The directory is read only to report the stored size of entry 0, the pack's one member.
        read_pack_directory(source, entries);
        report(lzo ? "runtime LZO1X member" : "runtime LZ member (2048-byte ring)", entries.at(0).stored_size, ms);
    }
    stop_file_search();

    // lzop on the same bytes.
    std::string raw = temporary_folder().str() + "qnb_bench_pack.bin";
    {
        std::ofstream out(raw, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    }
    // Compression runs once, outside the timing; only decompression is timed.
    std::string compress = "lzop -q -f -o " + raw + ".lzo " + raw;
    // A nonzero status is taken to mean lzop is missing. The runtime figures are already printed,
    // so the program exits with success.
    if (std::system(compress.c_str()) != 0) {
        std::printf("lzop -d: lzop not available\n");
        return 0;
    }
    // Opening at the end (ate) makes tellg return the compressed file's size.
    std::ifstream packed(raw + ".lzo", std::ios::binary | std::ios::ate);
    size_t lzop_size = size_t(packed.tellg());
    std::string decompress = "lzop -d -c -q " + raw + ".lzo > /dev/null";
    // Each run starts a shell and lzop, so process start-up is part of the time.
    double ms = best_ms([&] { return std::system(decompress.c_str()) == 0; });
    report("lzop -d (whole process)", lzop_size, ms);
    std::remove(raw.c_str());
    std::remove((raw + ".lzo").c_str());
    return 0;
}
