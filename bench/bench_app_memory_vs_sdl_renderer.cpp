// Memory of the music disk while it shows track 1 (after its title), beside a plain SDL_Renderer
// program showing the same screen (bench/reference/sdl_renderer_track_screen.cpp, linked with
// SDL, SDL_mixer and libjpeg only), measured in the same run: resident and anonymous memory as
// /proc/PID/smaps_rollup gives them, median of 5 starts of each, the two taking turns, and where
// the anonymous memory lies (heap and unnamed mappings, or libraries' written pages).
//
//   scripts/with-display.sh build/bench/bench_app_memory_vs_sdl_renderer
#include <signal.h>    // Required for: kill
#include <sys/wait.h>  // Required for: waitpid
#include <unistd.h>    // Required for: fork, execv, chdir

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/process_figures.h"
#include "runtime/quenbit.h"

namespace {

constexpr int kStarts = 5;

struct Memory {
    double rss_mb = 0, anonymous_mb = 0;
    double heap_anonymous_mb = 0;     // [heap] and unnamed mappings: what the process allocated
    double library_anonymous_mb = 0;  // written pages of mapped files (relocations, data)
    double library_rss_mb = 0;        // every mapped file's resident pages
};

// The figures of a running process, from its mappings.
Memory memory_of(pid_t pid) {
    Memory m;
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    std::string line;
    bool file_backed = false;
    while (std::getline(smaps, line)) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first.empty()) continue;
        if (first.back() != ':' || first.find('-') != std::string::npos) {
            // A mapping's header: address range, permissions, offset, device, inode, path.
            std::string permissions, offset, device, inode, path;
            words >> permissions >> offset >> device >> inode >> path;
            file_backed = !path.empty() && path[0] == '/';
            continue;
        }
        double kib = 0;
        words >> kib;
        if (first == "Rss:") {
            m.rss_mb += kib / 1024;
            if (file_backed) m.library_rss_mb += kib / 1024;
        } else if (first == "Anonymous:") {
            m.anonymous_mb += kib / 1024;
            (file_backed ? m.library_anonymous_mb : m.heap_anonymous_mb) += kib / 1024;
        }
    }
    return m;
}

// Starts `program` with its arguments in `folder`, reads its memory after `settle` and ends it.
Memory run_and_measure(const std::string& folder, const std::vector<std::string>& words,
                       std::chrono::milliseconds settle) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(127);
        // What the programs print would break up the table.
        if (std::freopen("/dev/null", "w", stdout) == nullptr || std::freopen("/dev/null", "w", stderr) == nullptr)
            _exit(127);
        std::vector<char*> argv;
        for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0) return {};
    std::this_thread::sleep_for(settle);
    Memory m = memory_of(pid);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return m;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

Memory median_of(const std::vector<Memory>& runs) {
    auto field = [&](double Memory::*f) {
        std::vector<double> v;
        for (const Memory& m : runs) v.push_back(m.*f);
        return median(v);
    };
    return {field(&Memory::rss_mb), field(&Memory::anonymous_mb), field(&Memory::heap_anonymous_mb),
            field(&Memory::library_anonymous_mb), field(&Memory::library_rss_mb)};
}

}  // namespace

int main() {
    // This program is in <build>/bench; the disk is <build>/app/musicdisk, its media beside it.
    std::string build = qnb::program_file_path().str();
    build = build.substr(0, build.find_last_of('/'));
    build = build.substr(0, build.find_last_of('/'));
    const std::string app = build + "/app";
    const std::string reference = build + "/bench/sdl_renderer_track_screen";
    if (std::ifstream(app + "/musicdisk").fail() || std::ifstream(reference).fail()) {
        std::printf("build the musicdisk and sdl_renderer_track_screen targets first\n");
        return 1;
    }
    std::printf("memory while track 1 shows, 800 x 600 (load average %s at the start)\n",
                qnb::bench::load_average_text().c_str());
    std::fflush(stdout);
    // The disk shows its title for 3 seconds first; both are read a few seconds into the track.
    std::vector<Memory> disk, sdl;
    for (int i = 0; i < kStarts; ++i) {
        disk.push_back(run_and_measure(app, {app + "/musicdisk"}, std::chrono::milliseconds(7500)));
        sdl.push_back(run_and_measure(app, {reference, app + "/Media"}, std::chrono::milliseconds(3500)));
    }
    const Memory d = median_of(disk), s = median_of(sdl);
    std::printf("MB, median of %d starts              resident  anonymous | anonymous: heap  libraries | libraries resident\n",
                kStarts);
    auto row = [](const char* who, const Memory& m) {
        std::printf("  %-34s %8.1f %10.1f | %15.1f %10.1f | %8.1f\n", who, m.rss_mb, m.anonymous_mb, m.heap_anonymous_mb,
                    m.library_anonymous_mb, m.library_rss_mb);
    };
    row("the music disk", d);
    row("SDL_Renderer program", s);
    std::printf("  %-34s %7.2fx %9.2fx | %14.2fx %9.2fx | %7.2fx\n", "ratio disk / SDL_Renderer", d.rss_mb / s.rss_mb,
                d.anonymous_mb / s.anonymous_mb, d.heap_anonymous_mb / s.heap_anonymous_mb,
                d.library_anonymous_mb / s.library_anonymous_mb, d.library_rss_mb / s.library_rss_mb);
    std::printf("  (load average at the end %s)\n", qnb::bench::load_average_text().c_str());
    return 0;
}
