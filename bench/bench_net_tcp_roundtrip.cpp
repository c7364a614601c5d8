// TCP round trips per second between two slots on loopback: one side sends a message, the
// other receives it whole and sends it back, all through socket_send / socket_receive on
// non-blocking sockets polled from one thread, as a program would.
// Usage: bench_net_tcp_roundtrip [seconds per size]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/net/net.h"
#include "tests/net/loopback_peers.h"  // retry_until

namespace {

using Clock = std::chrono::steady_clock;

// Receives exactly `size` bytes, polling; false if the connection ends.
bool receive_exactly(int32_t slot, size_t size, qnb::RtString& piece) {
    size_t got = 0;
    while (got < size) {
        int32_t count = qnb::socket_receive(slot, int32_t(size - got), piece);
        if (count > 0) got += size_t(count);
        else if (count != -2) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
    qnb::net_startup();
    int32_t listener = qnb::tcp_open_listener(0);
    int32_t client = qnb::tcp_connect_to("127.0.0.1", qnb::socket_peer_port(listener), 2000);
    int32_t server = qnb_test::retry_until([&] { return qnb::tcp_accept_peer(listener); }, -1);
    if (listener < 0 || client < 0 || server < 0) {
        std::fprintf(stderr, "could not connect two slots: %s\n", qnb::net_error_text().c_str());
        return 1;
    }
    std::printf("TCP round trips between two slots on loopback, %.1f s per message size\n", seconds);
    for (size_t size : {size_t(1), size_t(64), size_t(1024), size_t(16384)}) {
        qnb::RtString message(std::string(size, 'm'));
        qnb::RtString piece;
        long trips = 0;
        auto start = Clock::now();
        auto end = start + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            for (int i = 0; i < 64; ++i) {
                if (qnb::socket_send(client, message) != int32_t(size) ||
                    !receive_exactly(server, size, piece) ||
                    qnb::socket_send(server, message) != int32_t(size) ||
                    !receive_exactly(client, size, piece)) {
                    std::fprintf(stderr, "round trip failed: %s\n", qnb::net_error_text().c_str());
                    return 1;
                }
                ++trips;
            }
        }
        double took = std::chrono::duration<double>(Clock::now() - start).count();
        std::printf("%6zu-byte messages: %10.0f round trips/s\n", size, double(trips) / took);
    }
    qnb::net_cleanup();
    return 0;
}
