// Download throughput: a 256 MB file from a loopback HTTP server (Python's http.server),
// fetched with http_get_to_file and, in the same run and from the same server, with curl.
// Usage: bench_net_http [size in MB] [rounds]
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/net/net.h"
#include "tests/net/loopback_peers.h"  // the same loopback server the tests use

namespace {

using Clock = std::chrono::steady_clock;

void write_big_file(const std::string& path, size_t megabytes) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::vector<uint64_t> block(1 << 17);
    uint64_t state = 0x9E3779B97F4A7C15ull;
    for (size_t written = 0; written < megabytes; ++written) {
        for (uint64_t& word : block) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            word = state;
        }
        std::fwrite(block.data(), 1, block.size() * sizeof(uint64_t), out);
    }
    std::fclose(out);
}

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

bool run_curl(const std::string& url, const std::string& target) {
    std::vector<std::string> args = {"curl", "-s", "-f", "-o", target, url};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void report(const char* who, std::vector<double> times, double megabytes) {
    if (times.empty()) {
        std::printf("%-18s failed\n", who);
        return;
    }
    std::sort(times.begin(), times.end());
    double median = times[times.size() / 2];
    std::printf("%-18s best %8.1f MB/s   median %8.1f MB/s   (%zu rounds)\n", who,
                megabytes / times.front(), megabytes / median, times.size());
}

}  // namespace

int main(int argc, char** argv) {
    size_t megabytes = argc > 1 ? size_t(std::atoi(argv[1])) : 256;
    int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    qnb_test::TempFolder folder;
    std::string source = folder.file("big.bin");
    write_big_file(source, megabytes);
    qnb_test::PythonHttpServer server(folder.path());
    if (server.port() == 0) {
        std::fprintf(stderr, "the loopback HTTP server did not start\n");
        return 1;
    }
    std::printf("download of %zu MB from a loopback HTTP server (port %d)\n", megabytes, server.port());
    std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/big.bin";
    uintmax_t expected = std::filesystem::file_size(source);
    std::vector<double> ours, theirs;
    for (int round = 0; round < rounds; ++round) {
        std::string target = folder.file("ours.bin");
        auto start = Clock::now();
        int32_t ok = qnb::http_get_to_file("127.0.0.1", "/big.bin", server.port(), qnb::RtString(target), 10000);
        double took = seconds_since(start);
        if (ok == 1 && std::filesystem::file_size(target) == expected) ours.push_back(took);
        std::filesystem::remove(target);

        target = folder.file("curl.bin");
        start = Clock::now();
        bool fetched = run_curl(url, target);
        took = seconds_since(start);
        if (fetched && std::filesystem::file_size(target) == expected) theirs.push_back(took);
        std::filesystem::remove(target);
    }
    report("http_get_to_file", ours, double(megabytes));
    report("curl", theirs, double(megabytes));
    return 0;
}
