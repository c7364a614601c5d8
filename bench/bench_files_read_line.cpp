// read_line over a 100 MB text file (lines of 0 to 120 bytes, CR LF endings), beside
// std::getline over an std::ifstream of the same file.
//
//   build/bench/bench_files_read_line
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "runtime/files/file_channels.h"
#include "runtime/files/file_system.h"

namespace {

using namespace qnb;
using Clock = std::chrono::steady_clock;

// 100,000,000 bytes (decimal), the figure the MB/s values are divided by.
constexpr size_t kFileBytes = 100u * 1000u * 1000u;
constexpr int kRuns = 3;

}  // namespace

int main() {
    std::string path = temporary_folder().str() + "qnb_bench_lines.txt";
    size_t lines_written = 0;
    {
        std::mt19937 rng(11);
        std::ofstream out(path, std::ios::binary);
        std::string line;
        size_t total = 0;
        while (total < kFileBytes) {
            // Lines of 0 to 120 letters, since rng() % 121 ranges from 0 to 120.
            line.assign(rng() % 121, 'a');
            for (char& c : line) c = char('a' + rng() % 26);
            line += "\r\n";
            out << line;
            // The count includes CR LF. Writing stops once it reaches kFileBytes, so the file may
            // run past it by up to one line.
            total += line.size();
            ++lines_written;
        }
    }
    double best_runtime = 1e300, best_getline = 1e300;
    size_t bytes_runtime = 0, bytes_getline = 0;
    for (int run = 0; run < kRuns; ++run) {
        auto start = Clock::now();
        open_file(0, RtString(path), 1);
        size_t lines = 0;
        bytes_runtime = 0;
        // Reads until end_of_file reports nonzero. The line count is then checked against the
        // number written.
        while (end_of_file(0) == 0) {
            // Only the returned text's length is summed. The total is compared with getline's,
            // from which the line endings are stripped.
            bytes_runtime += read_line(0).length();
            ++lines;
        }
        close_file(0);
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (lines != lines_written) std::fprintf(stderr, "read_line: %zu lines, expected %zu\n", lines, lines_written);
        if (ms < best_runtime) best_runtime = ms;

        start = Clock::now();
        std::ifstream in(path, std::ios::binary);
        std::string line;
        lines = 0;
        bytes_getline = 0;
        while (std::getline(in, line)) {
            // getline removes only the '\n', so the '\r' is dropped here to match read_line's
            // text.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            bytes_getline += line.size();
            ++lines;
        }
        ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (ms < best_getline) best_getline = ms;
    }
    std::printf("file: %zu lines, %zu bytes of text, best of %d runs (page cache warm)\n", lines_written,
                bytes_runtime, kRuns);
    // Throughput is reckoned on kFileBytes, not on the file's exact size.
    std::printf("read_line      %8.1f ms  %7.1f MB/s\n", best_runtime, kFileBytes / 1e6 / (best_runtime / 1000));
    std::printf("std::getline   %8.1f ms  %7.1f MB/s\n", best_getline, kFileBytes / 1e6 / (best_getline / 1000));
    // Printed only when the two readers disagree on the text bytes.
    if (bytes_getline != bytes_runtime) std::printf("(text bytes differ: %zu)\n", bytes_getline);
    std::remove(path.c_str());
    return 0;
}
