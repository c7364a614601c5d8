// UDP endpoints on loopback: datagrams in both directions with the sender recorded.
#include <gtest/gtest.h>

#include "loopback_peers.h"
#include "runtime/net/net.h"

namespace qnb {
namespace {

using qnb_test::kLoopback;
using qnb_test::retry_until;

TEST(UdpSockets, DatagramsRecordTheirSender) {
    qnb_test::DescriptorCount descriptors;
    ASSERT_EQ(net_startup(), 1);
    int port = qnb_test::free_loopback_port(SOCK_DGRAM);
    int32_t bound = udp_open_port(port);
    int32_t unbound = udp_open_port(0);
    ASSERT_GE(bound, 0);
    ASSERT_GE(unbound, 0);
    EXPECT_EQ(socket_peer_port(bound), port);
    // Unbound until its first send: nothing to report yet.
    EXPECT_EQ(socket_peer_ip(unbound), 0);
    EXPECT_EQ(socket_peer_port(unbound), 0);

    RtString text("stale");
    EXPECT_EQ(socket_receive(bound, 100, text), -2);
    EXPECT_TRUE(text.empty());
    // The address is cleared before each receive.
    EXPECT_EQ(socket_peer_port(bound), 0);

    EXPECT_EQ(udp_send_to(unbound, "ping", int32_t(kLoopback), port), 4);
    EXPECT_EQ(retry_until([&] { return socket_receive(bound, 100, text); }, -2), 4);
    EXPECT_EQ(text, "ping");
    EXPECT_EQ(uint32_t(socket_peer_ip(bound)), kLoopback);
    int sender_port = socket_peer_port(bound);
    EXPECT_NE(sender_port, 0);

    // Answer whoever sent: the reply reaches the endpoint that was bound by its send.
    EXPECT_EQ(udp_send_to(bound, "pong!", socket_peer_ip(bound), sender_port), 5);
    EXPECT_EQ(retry_until([&] { return socket_receive(unbound, 100, text); }, -2), 5);
    EXPECT_EQ(text, "pong!");
    EXPECT_EQ(socket_peer_port(unbound), port);

    // Each receive takes one datagram, cut to the size asked for.
    udp_send_to(unbound, "first", int32_t(kLoopback), port);
    udp_send_to(unbound, "second", int32_t(kLoopback), port);
    EXPECT_EQ(retry_until([&] { return socket_receive(bound, 3, text); }, -2), 3);
    EXPECT_EQ(text, "fir");
    EXPECT_EQ(retry_until([&] { return socket_receive(bound, 100, text); }, -2), 6);
    EXPECT_EQ(text, "second");

    // Nowhere to send to, and nothing to send.
    EXPECT_EQ(udp_send_to(unbound, "x", 0, 0), -1);
    EXPECT_EQ(udp_send_to(unbound, "", int32_t(kLoopback), port), 0);
    // A receive that asks for nothing is refused rather than read as "closed".
    EXPECT_EQ(socket_receive(bound, 0, text), -1);

    net_cleanup();
    EXPECT_EQ(descriptors.now(), descriptors.before());
}

TEST(UdpSockets, BindingAPortInUseFails) {
    net_startup();
    int port = qnb_test::free_loopback_port(SOCK_DGRAM);
    // Our endpoints share ports (address reuse); a foreign one without it blocks the port.
    qnb_test::RawSocket other = qnb_test::raw_open(SOCK_DGRAM);
    qnb_test::raw_keep_port_to_itself(other);
    ASSERT_TRUE(qnb_test::raw_bind(other, port, true));
    EXPECT_EQ(udp_open_port(port), -1);
    EXPECT_EQ(socket_last_error(), 10048);
    EXPECT_EQ(udp_open_port(0), 0);  // the failed open gave its slot back
    qnb_test::raw_close(other);
    net_cleanup();
}

}  // namespace
}  // namespace qnb
