// HTTPS download throughput: a 256 MB file from a loopback TLS server (OpenSSL, in this
// program, with a CA and certificate made at start), fetched with https_get_to_file and, in the
// same run and from the same server, with curl trusting the same CA.
// Usage: bench_net_https [size in MB] [rounds]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/download_figures.h"
#include "runtime/net/net.h"
#include "tests/net/tls_peers.h"  // the same TLS server and certificates the tests use

using namespace qnb::bench;

// Builds the file and the certificates, starts one server, then alternates our client and curl
// within each round so both meet the same machine state; only rounds that bring back the whole
// file are timed.
int main(int argc, char** argv) {
    size_t megabytes = argc > 1 ? size_t(std::atoi(argv[1])) : 256;
    int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    qnb_test::TempFolder folder;
    std::string source = folder.file("big.bin");
    write_big_file(source, megabytes);
    // The byte count the header announces and each download must match; a round whose file has
    // another size is dropped, not counted.
    uintmax_t expected = std::filesystem::file_size(source);

    qnb_test::TestCertificates certificates(folder.path());
    qnb_test::TlsScript script;
    // Content-Length lets the client know where the body ends without waiting for the connection
    // to close.
    script.pieces = {"HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(expected) + "\r\n\r\n"};
    script.body_file = source;
    qnb_test::ScriptedTlsServer server(certificates.issue("localhost", {}), script);
    // A port of 0 is taken as the server not having started.
    if (!certificates.ok() || server.port() == 0) {
        std::fprintf(stderr, "the loopback TLS server did not start\n");
        return 1;
    }
    // Set before the first https_get_to_file call so that our client trusts the made CA; curl gets
    // the same CA through --cacert instead.
    setenv("QUENBIT_CA_FILE", certificates.ca_file().c_str(), 1);
    std::printf("download of %zu MB from a loopback TLS server (port %d, %s)\n", megabytes, server.port(),
                OpenSSL_version(OPENSSL_VERSION));
    std::string url = "https://localhost:" + std::to_string(server.port()) + "/big.bin";
    std::vector<double> ours, theirs, our_cpu, their_cpu;
    for (int round = 0; round < rounds; ++round) {
        std::string target = folder.file("ours.bin");
        auto start = Clock::now();
        // curl's CPU time comes from wait4 on the child process instead, so both figures count
        // client work only.
        double cpu_start = thread_cpu_seconds();
        int32_t ok = qnb::https_get_to_file("localhost", "/big.bin", server.port(), qnb::RtString(target), 10000);
        double took = seconds_since(start);
        // Success is a return of exactly 1 together with a full-size file.
        if (ok == 1 && std::filesystem::file_size(target) == expected) {
            ours.push_back(took);
            our_cpu.push_back(thread_cpu_seconds() - cpu_start);
        }
        // Removed every round, so the next round writes a fresh file and the disk never holds
        // several copies.
        std::filesystem::remove(target);

        target = folder.file("curl.bin");
        start = Clock::now();
        double curl_cpu = 0;
        bool fetched = run_curl({"--cacert", certificates.ca_file()}, url, target, &curl_cpu);
        took = seconds_since(start);
        if (fetched && std::filesystem::file_size(target) == expected) {
            theirs.push_back(took);
            their_cpu.push_back(curl_cpu);
        }
        std::filesystem::remove(target);
    }
    // report gives the best MB/s, or 0 when no round succeeded; report_ratio prints the ratio only
    // when both are positive.
    double our_best = report("https_get_to_file", ours, double(megabytes));
    double curl_best = report("curl", theirs, double(megabytes));
    double our_rate = report_cpu("https_get_to_file", our_cpu, double(megabytes));
    double curl_rate = report_cpu("curl", their_cpu, double(megabytes));
    // Guards against dividing by zero when one side had no successful round.
    if (our_rate > 0 && curl_rate > 0) {
        std::printf("https_get_to_file / curl (MB per client CPU second): %.2fx\n", our_rate / curl_rate);
    }
    report_ratio("https_get_to_file", our_best, curl_best);
    return 0;
}
