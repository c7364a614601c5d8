// Socket load: fills the whole 1024-slot socket table on loopback (one listener, 511 outgoing
// connections, the 511 peers they make, one UDP port), closes every slot again, and repeats
// for the given time. Prints open descriptors and resident memory at the start and every ten
// seconds; both must stay flat.
//
//   build/bench/bench_net_socket_load [seconds=60]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "bench/process_figures.h"
#include "runtime/net/net.h"

namespace {

using Clock = std::chrono::steady_clock;

long descriptors() {
    long n = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd"); it != std::filesystem::directory_iterator(); ++it) ++n;
    return n;
}

// One round: every slot taken, then every slot freed. False on any failure.
bool round_trip(long& connections) {
    int32_t listener = qnb::tcp_open_listener(0);
    if (listener < 0) return false;
    int32_t port = qnb::socket_peer_port(listener);
    std::vector<int32_t> clients, peers;
    for (int i = 0; i < 511; ++i) {
        int32_t client = qnb::tcp_connect_to("127.0.0.1", port, 2000);
        if (client < 0) return false;
        clients.push_back(client);
        int32_t peer = -1;
        for (int tries = 0; peer < 0 && tries < 2000; ++tries) peer = qnb::tcp_accept_peer(listener);
        if (peer < 0) return false;
        peers.push_back(peer);
        ++connections;
    }
    int32_t udp = qnb::udp_open_port(0);
    if (udp < 0 || qnb::find_free_slot() != -1) return false;  // the table is full
    // Peers first: their side keeps the closing state, not the outgoing ports.
    bool ok = qnb::socket_close(udp);
    for (int32_t s : peers) ok = qnb::socket_close(s) && ok;
    for (int32_t s : clients) ok = qnb::socket_close(s) && ok;
    ok = qnb::socket_close(listener) && ok;
    return ok && qnb::find_free_slot() == 0;
}

}  // namespace

int main(int argc, char** argv) {
    int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur < 1200) {
        limit.rlim_cur = std::min<rlim_t>(1200, limit.rlim_max);
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    qnb::net_startup();
    long connections = 0;
    if (!round_trip(connections)) {  // warm-up round: first allocations
        std::printf("first round failed: %s\n", qnb::net_error_text().c_str());
        return 1;
    }
    long fd_start = descriptors(), rss_start = qnb::bench::resident_kib();
    std::printf("%8s %8s %12s %12s %10s\n", "seconds", "rounds", "connections", "descriptors", "RSS KB");
    std::printf("%8d %8d %12ld %12ld %10ld\n", 0, 1, connections, fd_start, rss_start);
    auto start = Clock::now();
    auto next_report = start + std::chrono::seconds(10);
    long rounds = 1;
    bool failed = false;
    while (Clock::now() - start < std::chrono::seconds(seconds)) {
        if (!round_trip(connections)) {
            std::printf("round %ld failed: %s\n", rounds + 1, qnb::net_error_text().c_str());
            failed = true;
            break;
        }
        ++rounds;
        if (Clock::now() >= next_report) {
            next_report += std::chrono::seconds(10);
            long elapsed = long(std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count());
            std::printf("%8ld %8ld %12ld %12ld %10ld\n", elapsed, rounds, connections, descriptors(), qnb::bench::resident_kib());
            std::fflush(stdout);
        }
    }
    long fd_end = descriptors(), rss_end = qnb::bench::resident_kib();
    qnb::net_cleanup();
    std::printf("end: %ld rounds, %ld sockets opened and closed, descriptors %ld -> %ld, RSS %ld -> %ld KB\n",
                rounds, rounds * 1024, fd_start, fd_end, rss_start, rss_end);
    return failed || fd_end != fd_start ? 1 : 0;
}
