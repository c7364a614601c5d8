// Download throughput: a 256 MB file from a loopback HTTP server (the tests' file server),
// fetched with http_get_to_file and, in the same run and from the same server, with curl.
// Usage: bench_net_http [size in MB] [rounds]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/download_figures.h"
#include "runtime/net/net.h"
#include "tests/net/loopback_peers.h"  // the same loopback server the tests use

using namespace qnb::bench;

int main(int argc, char** argv) {
    size_t megabytes = argc > 1 ? size_t(std::atoi(argv[1])) : 256;
    int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    qnb_test::TempFolder folder;
    std::string source = folder.file("big.bin");
    write_big_file(source, megabytes);
    qnb_test::FolderHttpServer server(folder.path());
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
        bool fetched = run_curl({}, url, target);
        took = seconds_since(start);
        if (fetched && std::filesystem::file_size(target) == expected) theirs.push_back(took);
        std::filesystem::remove(target);
    }
    double our_best = report("http_get_to_file", ours, double(megabytes));
    double curl_best = report("curl", theirs, double(megabytes));
    report_ratio("http_get_to_file", our_best, curl_best);
    return 0;
}
