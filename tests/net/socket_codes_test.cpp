// The codes programs see for socket failures, and their texts, which must be the same on every
// system: each system's socket file turns its own error numbers and habits into them. Only the
// runtime's calls are used here, so the file runs unchanged wherever the runtime builds.
#include <gtest/gtest.h>

#include <string>

#include "runtime/net/net.h"
#include "runtime/net/socket_sys.h"
#include "support/browser_platform.h"

namespace qnb {
namespace {

constexpr uint32_t kLoopback = 0x7F000001u;
// Long enough for loopback traffic on a loaded machine; a wait that ends early only means
// the case fails, never that it hangs.
constexpr int kLoopbackWaitMs = 5000;

class SocketCodes : public ::testing::Test {
protected:
    void SetUp() override {
        if (test::on_browser_platform()) GTEST_SKIP() << "the browser has no sockets (its refusal: tests/os)";
        ASSERT_EQ(net_startup(), 1);
    }
    void TearDown() override {
        if (!test::on_browser_platform()) net_cleanup();
    }

    static SocketHandle handle_of(int32_t slot) { return socket_table().slots[slot].handle; }

    // A loopback port that was just listened on and is closed again: nobody answers there.
    static int32_t closed_port() {
        int32_t listener = tcp_open_listener(0);
        EXPECT_GE(listener, 0);
        int32_t port = socket_peer_port(listener);
        socket_close(listener);
        return port;
    }

    // A connected pair on loopback: the connecting side in `client`, the accepted one in `server`.
    static bool connected_pair(int32_t& client, int32_t& server) {
        int32_t listener = tcp_open_listener(0);
        if (listener < 0) return false;
        client = tcp_connect_to("127.0.0.1", socket_peer_port(listener), kLoopbackWaitMs);
        if (client < 0) return false;
        if (socket_sys::wait(handle_of(listener), false, kLoopbackWaitMs) <= 0) return false;
        server = tcp_accept_peer(listener);
        socket_close(listener);
        return server >= 0;
    }

    // A UDP endpoint bound to a port the system picks, which goes to `port`.
    static int32_t udp_endpoint(int32_t& port) {
        int32_t slot = udp_open_port(0);
        if (slot < 0) return -1;
        SocketAddress local;
        local.family = kIpv4Family;
        if (!socket_sys::bind(handle_of(slot), local) || !socket_sys::local_address(handle_of(slot), local)) return -1;
        port = socket_sys::network_order16(local.port_be);
        return slot;
    }

    // Waits for something to read on the slot, then receives it.
    static int32_t receive_when_ready(int32_t slot, int32_t max_bytes, RtString& text) {
        socket_sys::wait(handle_of(slot), false, kLoopbackWaitMs);
        return socket_receive(slot, max_bytes, text);
    }
};

TEST_F(SocketCodes, RefusedConnectIsRefusedWhetherWaitedForOrNot) {
    int32_t port = closed_port();

    // Through the runtime's connect, which waits for the outcome itself.
    EXPECT_EQ(tcp_connect_to("127.0.0.1", port, kLoopbackWaitMs), -1);
    EXPECT_EQ(socket_last_error(), 10061);
    EXPECT_EQ(net_error_text().view().substr(0, 6), "10061 ");
    EXPECT_GT(net_error_text().length(), 6u);

    // Step by step: a non-blocking connect is under way (10036 on every system, although some
    // say "would block"), the wait for writing ends at once, and the outcome is a refusal.
    SocketHandle handle = socket_sys::open(SocketKind::kTcp);
    ASSERT_NE(handle, kNoSocket);
    ASSERT_TRUE(socket_sys::set_blocking(handle, false));
    SocketAddress target;
    target.family = kIpv4Family;
    target.port_be = socket_sys::network_order16(uint16_t(port));
    target.address_be = socket_sys::network_order32(kLoopback);
    if (!socket_sys::connect(handle, target)) {
        EXPECT_EQ(net_code_from_system(socket_sys::last_error()), kNetInProgress);
        EXPECT_GT(socket_sys::wait(handle, true, kLoopbackWaitMs), 0);
    }
    EXPECT_EQ(net_code_from_system(socket_sys::connect_outcome(handle)), 10061);
    socket_sys::close(handle);
}

TEST_F(SocketCodes, NothingToTakeYetWouldBlock) {
    int32_t client = -1;
    int32_t server = -1;
    ASSERT_TRUE(connected_pair(client, server));
    int32_t listener = tcp_open_listener(0);
    ASSERT_GE(listener, 0);
    int32_t unused = 0;
    int32_t bound_udp = udp_endpoint(unused);
    ASSERT_GE(bound_udp, 0);
    int32_t unbound_udp = udp_open_port(0);
    ASSERT_GE(unbound_udp, 0);

    struct Case {
        const char* what;
        int32_t slot;
    };
    const Case cases[] = {
        {"connected TCP peer that sent nothing", server},
        {"UDP endpoint with a port and nothing sent to it", bound_udp},
        {"UDP endpoint that has never sent", unbound_udp},
    };
    for (const Case& c : cases) {
        set_socket_error(kNetSuccess);
        RtString text;
        EXPECT_EQ(socket_receive(c.slot, 100, text), -2) << c.what;
        EXPECT_EQ(socket_last_error(), kNetWouldBlock) << c.what;
        EXPECT_TRUE(text.empty()) << c.what;
    }
    EXPECT_EQ(tcp_accept_peer(listener), -1);
    EXPECT_EQ(socket_last_error(), kNetWouldBlock);
}

TEST_F(SocketCodes, UdpToAClosedPortLeavesTheSenderQuiet) {
    // Some systems report the ICMP answer to a datagram nobody took as a reset on the
    // sender's next receive; an unconnected endpoint must never see it.
    int32_t sender_port = 0;
    int32_t receiver_port = 0;
    int32_t sender = udp_endpoint(sender_port);
    int32_t other = udp_endpoint(receiver_port);
    ASSERT_GE(sender, 0);
    ASSERT_GE(other, 0);
    ASSERT_EQ(udp_send_to(sender, "nobody", int32_t(kLoopback), closed_port()), 6);
    // A datagram that arrives afterwards is the next thing the sender reads.
    ASSERT_EQ(udp_send_to(other, "marker", int32_t(kLoopback), sender_port), 6);
    RtString text;
    EXPECT_EQ(receive_when_ready(sender, 100, text), 6);
    EXPECT_EQ(text.view(), "marker");
    EXPECT_EQ(socket_last_error(), kNetSuccess);
    EXPECT_EQ(socket_peer_port(sender), receiver_port);
    EXPECT_EQ(socket_receive(sender, 100, text), -2);
    EXPECT_EQ(socket_last_error(), kNetWouldBlock);
}

TEST_F(SocketCodes, DatagramLargerThanTheReceiveIsCutAndTheRestDropped) {
    int32_t port = 0;
    int32_t unused = 0;
    int32_t receiver = udp_endpoint(port);
    int32_t sender = udp_endpoint(unused);
    ASSERT_GE(receiver, 0);
    ASSERT_GE(sender, 0);
    ASSERT_EQ(udp_send_to(sender, "0123456789abcdefghij", int32_t(kLoopback), port), 20);
    ASSERT_EQ(udp_send_to(sender, "next", int32_t(kLoopback), port), 4);
    RtString text;
    EXPECT_EQ(receive_when_ready(receiver, 8, text), 8);
    EXPECT_EQ(text.view(), "01234567");
    EXPECT_EQ(socket_last_error(), kNetSuccess);
    // The cut-off rest is gone: the next receive is the next datagram.
    EXPECT_EQ(receive_when_ready(receiver, 100, text), 4);
    EXPECT_EQ(text.view(), "next");
}

TEST_F(SocketCodes, AnyAddressAsDestinationMeansThisMachine) {
    int32_t port = 0;
    int32_t unused = 0;
    int32_t receiver = udp_endpoint(port);
    int32_t sender = udp_endpoint(unused);
    ASSERT_GE(receiver, 0);
    ASSERT_GE(sender, 0);
    EXPECT_EQ(udp_send_to(sender, "local", 0, port), 5);
    RtString text;
    EXPECT_EQ(receive_when_ready(receiver, 100, text), 5);
    EXPECT_EQ(text.view(), "local");

    int32_t listener = tcp_open_listener(0);
    ASSERT_GE(listener, 0);
    EXPECT_GE(tcp_connect_to("0.0.0.0", socket_peer_port(listener), kLoopbackWaitMs), 0);
    EXPECT_EQ(socket_last_error(), kNetSuccess);
}

TEST_F(SocketCodes, PortsInUseFollowTheSameSharingRules) {
    // A second TCP listener never takes a port that is listened on; our UDP endpoints share
    // ports with each other (address reuse).
    int32_t listener = tcp_open_listener(0);
    ASSERT_GE(listener, 0);
    EXPECT_EQ(tcp_open_listener(socket_peer_port(listener)), -1);
    EXPECT_EQ(socket_last_error(), 10048);

    int32_t port = 0;
    int32_t first = udp_endpoint(port);
    ASSERT_GE(first, 0);
    int32_t second = udp_open_port(port);
    EXPECT_GE(second, 0);
    EXPECT_EQ(socket_last_error(), kNetSuccess);

    // A listener that served a connection, closed first on its side, leaves its port free for
    // the next listener although the closed connection still lingers on it.
    int32_t served = tcp_open_listener(0);
    ASSERT_GE(served, 0);
    int32_t served_port = socket_peer_port(served);
    int32_t client = tcp_connect_to("127.0.0.1", served_port, kLoopbackWaitMs);
    ASSERT_GE(client, 0);
    ASSERT_GT(socket_sys::wait(handle_of(served), false, kLoopbackWaitMs), 0);
    int32_t server = tcp_accept_peer(served);
    ASSERT_GE(server, 0);
    socket_close(server);
    RtString text;
    EXPECT_EQ(receive_when_ready(client, 100, text), 0);
    socket_close(client);
    socket_close(served);
    int32_t again = tcp_open_listener(served_port);
    EXPECT_GE(again, 0);
    EXPECT_EQ(socket_last_error(), kNetSuccess);
}

TEST_F(SocketCodes, PeerThatClosesEndsReadsAndThenSends) {
    // The runtime's close shuts the connection down before closing it, so even a peer that
    // leaves data unread ends it cleanly rather than with a reset.
    for (bool closer_leaves_data_unread : {false, true}) {
        SCOPED_TRACE(closer_leaves_data_unread ? "closer left data unread" : "closer read everything");
        int32_t client = -1;
        int32_t server = -1;
        ASSERT_TRUE(connected_pair(client, server));
        if (closer_leaves_data_unread) {
            ASSERT_EQ(socket_send(server, "unread"), 6);
            ASSERT_GT(socket_sys::wait(handle_of(client), false, kLoopbackWaitMs), 0);
        }
        ASSERT_EQ(socket_send(client, "last words"), 10);
        ASSERT_TRUE(socket_close(client));

        // What was sent before the close still arrives, then the end: 0 with no error.
        RtString text;
        EXPECT_EQ(receive_when_ready(server, 100, text), 10);
        EXPECT_EQ(text.view(), "last words");
        EXPECT_EQ(receive_when_ready(server, 100, text), 0);
        EXPECT_EQ(socket_last_error(), kNetSuccess);

        // Sending to the closed peer: the first sends may still be taken, then the peer's
        // reset makes one fail, with the same code everywhere.
        int32_t result = 0;
        for (int attempt = 0; attempt < 100 && result >= 0; ++attempt) {
            result = socket_send(server, "anyone there?");
            if (result >= 0) socket_sys::wait(handle_of(server), false, 50);
        }
        EXPECT_EQ(result, -1);
        EXPECT_EQ(socket_last_error(), kNetConnectionReset);
        socket_close(server);
    }
}

TEST_F(SocketCodes, NameThatDoesNotExistIsHostNotFound) {
    // ".invalid" names never exist; a resolver that gets no answer at all says "try again".
    const char* const names[] = {"no-such-host.invalid", "two words"};
    for (const char* name : names) {
        EXPECT_EQ(resolve_ipv4(name), -1) << name;
        int32_t code = socket_last_error();
        if (code == kNetTryAgain) GTEST_SKIP() << "no name server answered for " << name;
        EXPECT_EQ(code, kNetHostNotFound) << name;
        EXPECT_EQ(tcp_connect_to(name, 80, kLoopbackWaitMs), -1) << name;
        EXPECT_EQ(socket_last_error(), kNetHostNotFound) << name;
        EXPECT_EQ(net_error_text().view().substr(0, 6), "11001 ") << name;
    }
}

TEST(SocketErrors, ErrorTextCarriesTheCodeAndTheSystemMessage) {
    struct Case {
        int32_t code;
        bool has_message;
    };
    const Case cases[] = {
        {0, true}, {kNetNoFreeSlot, true}, {kNetWouldBlock, true}, {kNetInProgress, true},
        {10061, true}, {kNetConnectionReset, true}, {kNetAddressNotAvailable, true}, {kNetTimedOut, true},
        {10048, true}, {kNetHostNotFound, true}, {kNetTryAgain, true}, {kNetNoData, true},
        {99999, false}, {kNetNotInitialised, false}, {10001, false}, {-1, false},
    };
    for (const Case& c : cases) {
        set_socket_error(c.code);
        std::string text = net_error_text().str();
        if (!c.has_message) {
            EXPECT_EQ(text, "") << c.code;
            continue;
        }
        std::string prefix = std::to_string(c.code) + " ";
        EXPECT_EQ(text.substr(0, prefix.size()), prefix) << text;
        EXPECT_GT(text.size(), prefix.size() + 3) << text;
    }
}

}  // namespace
}  // namespace qnb
