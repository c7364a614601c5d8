// The socket table: slot numbers, running out of slots, the start count and releasing every
// descriptor again.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <vector>

#include "loopback_peers.h"
#include "runtime/net/net.h"
#include "support/browser_platform.h"

namespace qnb {
namespace {

using qnb_test::DescriptorCount;

// Slot numbers come out in order, starting at 0, so each open takes the lowest free index. The
// test asks for a descriptor limit of 1200 first because every one of kSocketSlotCount slots holds
// a live descriptor at once.
TEST(SocketTable, FullTableRefusesTheNextOpenAndAClosedSlotIsHandedOutNext) {
    if (test::on_browser_platform()) GTEST_SKIP() << "the browser has no sockets (its refusal: tests/os)";
    if (!qnb_test::allow_descriptors(1200)) GTEST_SKIP() << "the descriptor limit is below 1200";
    DescriptorCount descriptors;
    ASSERT_EQ(net_startup(), 1);
    for (int32_t i = 0; i < kSocketSlotCount; ++i) {
        ASSERT_EQ(udp_open_port(0), i);
    }

    // Every kind of open fails with code 8 once the table is full.
    const std::vector<std::pair<const char*, std::function<int32_t()>>> opens = {
        {"udp", [] { return udp_open_port(0); }},
        {"listener", [] { return tcp_open_listener(0); }},
        {"connect", [] { return tcp_connect_to("127.0.0.1", 9, 100); }},
    };
    for (const auto& [what, open] : opens) {
        // Clearing the error first shows that kNetNoFreeSlot was set by this open and not left
        // over from an earlier one.
        set_socket_error(0);
        EXPECT_EQ(open(), -1) << what;
        EXPECT_EQ(socket_last_error(), kNetNoFreeSlot) << what;
    }
    // The error text begins with the numeric code and a space, so code 8 gives the prefix "8 ".
    EXPECT_EQ(net_error_text().view().substr(0, 2), "8 ");

    // Closing any slot makes its index the next one handed out.
    EXPECT_TRUE(socket_close(500));
    EXPECT_EQ(tcp_open_listener(0), 500);
    // Closing 7 and then 3 gives back 3 first and 7 second, so a reopen takes the lowest free
    // index, not the most recently closed one.
    EXPECT_TRUE(socket_close(7));
    EXPECT_TRUE(socket_close(3));
    EXPECT_EQ(udp_open_port(0), 3);
    EXPECT_EQ(udp_open_port(0), 7);

    // net_cleanup returns how many starts remain; after the single startup that is 0, and every
    // slot's descriptor has been released.
    EXPECT_EQ(net_cleanup(), 0);
    EXPECT_EQ(net_start_count(), 0);
    EXPECT_EQ(descriptors.now(), descriptors.before());
}

TEST(SocketTable, NestedStartsKeepSocketsOpenUntilTheLastCleanup) {
    if (test::on_browser_platform()) GTEST_SKIP() << "the browser has no sockets (its refusal: tests/os)";
    DescriptorCount descriptors;
    ASSERT_EQ(net_startup(), 1);
    // A second startup also returns 1 while it raises the start count to 2.
    ASSERT_EQ(net_startup(), 1);
    int32_t slot = udp_open_port(0);
    ASSERT_EQ(slot, 0);
    // One start is still outstanding, so the count drops to 1 and the socket stays open.
    EXPECT_EQ(net_cleanup(), 1);
    // Still open: one start is outstanding.
    EXPECT_EQ(udp_send_to(slot, "x", int32_t(qnb_test::kLoopback), qnb_test::free_loopback_port(SOCK_DGRAM)), 1);
    // The last cleanup closes the socket, so the descriptor count matches the count taken before
    // the test.
    EXPECT_EQ(net_cleanup(), 0);
    EXPECT_EQ(descriptors.now(), descriptors.before());
    EXPECT_EQ(socket_peer_port(slot), 0);  // the slot is free again
}

TEST(SocketTable, ShutdownClosesEverySocketWhateverTheStartCount) {
    if (test::on_browser_platform()) GTEST_SKIP() << "the browser has no sockets (its refusal: tests/os)";
    DescriptorCount descriptors;
    net_startup();
    net_startup();
    ASSERT_GE(tcp_open_listener(0), 0);
    ASSERT_GE(udp_open_port(0), 0);
    // Both starts are dropped at once, with no cleanup per startup.
    close_all_sockets();
    EXPECT_EQ(net_start_count(), 0);
    EXPECT_EQ(descriptors.now(), descriptors.before());
    // A handle of -1 marks a free slot.
    for (const SocketSlot& slot : socket_table().slots) ASSERT_EQ(slot.handle, -1);
}

TEST(SocketTable, OpeningBeforeStartupFails) {
    // This test depends on the earlier tests leaving the start count at 0; otherwise the opens
    // would succeed.
    ASSERT_EQ(net_start_count(), 0);
    EXPECT_EQ(udp_open_port(0), -1);
    EXPECT_EQ(socket_last_error(), kNetNotInitialised);
    EXPECT_EQ(tcp_open_listener(0), -1);
    EXPECT_EQ(tcp_connect_to("127.0.0.1", 9, 100), -1);
}

// Slot numbers that name no socket: out of range on either side, or a free slot.
TEST(SocketTable, CommandsOnSlotsWithoutASocketFailQuietly) {
    if (test::on_browser_platform()) GTEST_SKIP() << "the browser has no sockets (its refusal: tests/os)";
    net_startup();
    int32_t open = udp_open_port(0);
    ASSERT_EQ(open, 0);
    // Only slot 0 is open, so each of these numbers names no socket, whether it lies in range or
    // outside it.
    for (int32_t slot : {-1, 1, 1023, 1024, 1 << 30}) {
        SCOPED_TRACE(slot);
        RtString text("left over");
        int32_t peer = 0;
        EXPECT_EQ(socket_send(slot, "abc"), -1);
        EXPECT_EQ(socket_last_error(), kNetNotSocket);
        EXPECT_EQ(socket_receive(slot, 100, text), -1);
        // A failed receive still empties the output string, so "left over" does not survive.
        EXPECT_TRUE(text.empty());
        EXPECT_EQ(udp_send_to(slot, "abc", int32_t(qnb_test::kLoopback), 9), -1);
        EXPECT_EQ(tcp_accept_peer(slot, peer), -1);
        EXPECT_FALSE(socket_close(slot));
        EXPECT_EQ(socket_peer_ip(slot), 0);
        EXPECT_EQ(socket_peer_port(slot), 0);
        // This call has no result to check; it only runs on the bad slot without failing.
        socket_set_blocking(slot, true);
    }
    // Closing twice: the second close finds a free slot.
    EXPECT_TRUE(socket_close(open));
    // The first close freed the slot, so the second close finds nothing and returns false.
    EXPECT_FALSE(socket_close(open));
    net_cleanup();
}

TEST(SocketTable, PortsOutsideSixteenBitsAreRefused) {
    if (test::on_browser_platform()) GTEST_SKIP() << "the browser has no sockets (its refusal: tests/os)";
    net_startup();
    // Valid ports are 0 to 65535; -1 and 65536 lie just outside that range.
    for (int32_t port : {-1, 65536, 70000}) {
        EXPECT_EQ(tcp_open_listener(port), -1) << port;
        EXPECT_EQ(socket_last_error(), kNetInvalidArgument);
        EXPECT_EQ(udp_open_port(port), -1) << port;
        EXPECT_EQ(tcp_connect_to("127.0.0.1", port, 100), -1) << port;
    }
    net_cleanup();
}

TEST(SocketErrors, SystemErrorsKeepTheirProgramVisibleNumbers) {
    // Each system's own number for the failure, and the code programs see for it.
    const std::pair<int, int32_t> cases[] = {
#ifdef _WIN32
        {WSAEWOULDBLOCK, 10035}, {WSAEINPROGRESS, 10036}, {WSAECONNRESET, 10054},
        {WSAECONNREFUSED, 10061}, {WSAEADDRINUSE, 10048}, {WSA_NOT_ENOUGH_MEMORY, 10055},
#else
        {EWOULDBLOCK, 10035}, {EAGAIN, 10035},     {EINPROGRESS, 10036}, {ECONNRESET, 10054},
        {EPIPE, 10054},       {ECONNREFUSED, 10061}, {EADDRINUSE, 10048},
#endif
    };
    // Each platform error maps to the same program-visible code. EAGAIN and EWOULDBLOCK both map
    // to 10035, and EPIPE shares 10054 with ECONNRESET.
    for (const auto& [system, code] : cases) EXPECT_EQ(net_code_from_system(system), code) << system;
}

}  // namespace
}  // namespace qnb
