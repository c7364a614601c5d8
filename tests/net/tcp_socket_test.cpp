// TCP between slots on loopback: listening, accepting, echoing, closing, refused and timed-out
// connects.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "loopback_peers.h"
#include "runtime/net/net.h"

namespace qnb {
namespace {

using qnb_test::kLoopback;
using qnb_test::retry_until;

class TcpSockets : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(net_startup(), 1); }
    void TearDown() override {
        net_cleanup();
        EXPECT_EQ(descriptors_.now(), descriptors_.before());
    }

    // A listener on a free port, a client connected to it and the accepted peer.
    void connect_pair(int32_t& listener, int32_t& client, int32_t& server) {
        listener = tcp_open_listener(0);
        ASSERT_GE(listener, 0);
        port_ = socket_peer_port(listener);
        ASSERT_NE(port_, 0);
        EXPECT_EQ(socket_peer_ip(listener), 0);
        client = tcp_connect_to("127.0.0.1", port_, 2000);
        ASSERT_GE(client, 0) << net_error_text().str();
        int32_t peer_ip = 0;
        server = retry_until([&] { return tcp_accept_peer(listener, peer_ip); }, -1);
        ASSERT_GE(server, 0);
        EXPECT_EQ(uint32_t(peer_ip), kLoopback);
    }

    // Receives until `size` bytes have come or the deadline passes.
    static std::string receive_all(int32_t slot, size_t size) {
        std::string received;
        auto deadline = qnb_test::Clock::now() + std::chrono::seconds(10);
        while (received.size() < size && qnb_test::Clock::now() < deadline) {
            RtString piece;
            int32_t got = socket_receive(slot, 4096, piece);
            if (got > 0) received += piece.str();
            else if (got != -2) break;
        }
        return received;
    }

    qnb_test::DescriptorCount descriptors_;
    int port_ = 0;
};

TEST_F(TcpSockets, EchoBetweenTwoSlots) {
    int32_t listener, client, server;
    connect_pair(listener, client, server);
    EXPECT_EQ(socket_peer_ip(client), int32_t(kLoopback));
    EXPECT_EQ(socket_peer_port(client), port_);
    EXPECT_EQ(socket_peer_ip(server), int32_t(kLoopback));
    EXPECT_NE(socket_peer_port(server), 0);

    // Nothing sent yet: would block, with an empty string.
    RtString text("stale");
    EXPECT_EQ(socket_receive(server, 100, text), -2);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(socket_last_error(), kNetWouldBlock);

    // Zero bytes survive the trip: strings are counted, not terminated.
    const std::string message("hello\0world", 11);
    EXPECT_EQ(socket_send(client, RtString(message)), 11);
    std::string echoed = receive_all(server, message.size());
    EXPECT_EQ(echoed, message);
    EXPECT_EQ(socket_send(server, RtString(echoed)), 11);
    EXPECT_EQ(receive_all(client, message.size()), message);
    EXPECT_EQ(socket_send(client, ""), 0);

    // A receive smaller than what waits takes only that much.
    socket_send(client, "abcdef");
    RtString part;
    EXPECT_EQ(retry_until([&] { return socket_receive(server, 4, part); }, -2), 4);
    EXPECT_EQ(part, "abcd");
    EXPECT_EQ(receive_all(server, 2), "ef");

    // The peer closes: the other side reads 0 with an empty string.
    EXPECT_TRUE(socket_close(client));
    RtString after("stale");
    EXPECT_EQ(retry_until([&] { return socket_receive(server, 100, after); }, -2), 0);
    EXPECT_TRUE(after.empty());
    // Sending to a closed peer is an error, not the end of the process.
    int32_t sent = 0;
    for (int i = 0; i < 50 && sent >= 0; ++i) {
        sent = socket_send(server, "after close");
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(sent, -1);
    EXPECT_EQ(socket_last_error(), kNetConnectionReset);
}

TEST_F(TcpSockets, LargeSendWaitsForTheReaderAndArrivesWhole) {
    int32_t listener, client, server;
    connect_pair(listener, client, server);
    // Far more than the socket buffers hold: socket_send has to wait for the reader.
    const std::string payload = qnb_test::random_bytes(8 << 20, 8);
    qnb_test::RawSocket handle = socket_table().slots[server].handle;
    std::string received;
    std::thread reader([&] {
        auto deadline = qnb_test::Clock::now() + std::chrono::seconds(20);
        std::vector<char> buffer(65536);
        while (received.size() < payload.size() && qnb_test::Clock::now() < deadline) {
            if (!qnb_test::raw_wait_readable(handle, 50)) continue;
            long got = qnb_test::raw_receive(handle, buffer.data(), buffer.size());
            if (got <= 0) break;
            received.append(buffer.data(), size_t(got));
        }
    });
    EXPECT_EQ(socket_send(client, RtString(payload)), int32_t(payload.size()));
    reader.join();
    EXPECT_TRUE(received == payload) << "received " << received.size() << " bytes";
}

TEST_F(TcpSockets, FillModeWaitsForTheRestOrReportsTheClose) {
    int32_t listener, client, server;
    connect_pair(listener, client, server);
    char buffer[16] = {};
    EXPECT_EQ(socket_receive_raw(server, buffer, 7, ReceiveMode::kFill), -2);  // nothing yet

    // The rest arrives later, in pieces: fill mode waits for all of it.
    socket_send(client, "abc");
    qnb_test::RawSocket handle = socket_table().slots[client].handle;
    std::thread late([handle] {
        for (const char* piece : {"de", "fg"}) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            qnb_test::raw_send(handle, piece, 2);
        }
    });
    EXPECT_EQ(retry_until([&] { return socket_receive_raw(server, buffer, 7, ReceiveMode::kFill); }, -2), 7);
    late.join();
    EXPECT_EQ(std::string(buffer, 7), "abcdefg");

    // The peer leaves half way: 0, not a partial count.
    socket_send(client, "xy");
    socket_close(client);
    EXPECT_EQ(retry_until([&] { return socket_receive_raw(server, buffer, 7, ReceiveMode::kFill); }, -2), 0);
}

TEST_F(TcpSockets, ResetByThePeerReadsAsClosed) {
    int32_t listener, client, server;
    connect_pair(listener, client, server);
    // Abort the client side with unread data pending: the server sees a reset.
    socket_send(server, "unread");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    qnb_test::RawSocket handle = socket_table().slots[client].handle;
    qnb_test::raw_reset_on_close(handle);
    qnb_test::raw_close(handle);
    socket_table().slots[client].handle = -1;
    RtString text;
    EXPECT_EQ(retry_until([&] { return socket_receive(server, 100, text); }, -2), 0);
    EXPECT_TRUE(text.empty());
}

TEST_F(TcpSockets, AcceptWithNobodyWaitingAndOnAUdpSlot) {
    int32_t listener = tcp_open_listener(0);
    ASSERT_GE(listener, 0);
    int32_t peer_ip = 12345;
    EXPECT_EQ(tcp_accept_peer(listener, peer_ip), -1);
    EXPECT_EQ(socket_last_error(), kNetWouldBlock);

    int32_t udp = udp_open_port(0);
    ASSERT_GE(udp, 0);
    set_socket_error(kNetWouldBlock);
    EXPECT_EQ(tcp_accept_peer(udp, peer_ip), -1);
    EXPECT_EQ(socket_last_error(), 0);
}

TEST_F(TcpSockets, ListeningTwiceOnOnePortFails) {
    int32_t first = tcp_open_listener(0);
    ASSERT_GE(first, 0);
    EXPECT_EQ(tcp_open_listener(socket_peer_port(first)), -1);
    EXPECT_EQ(socket_last_error(), 10048);
    // The failed attempts gave their slot back.
    EXPECT_EQ(udp_open_port(0), 1);
}

TEST_F(TcpSockets, ConnectToAClosedPortFailsAndFreesTheSlot) {
    int port = qnb_test::free_loopback_port();
    auto started = qnb_test::Clock::now();
    EXPECT_EQ(tcp_connect_to("127.0.0.1", port, 5000), -1);
    EXPECT_LT(qnb_test::Clock::now() - started, std::chrono::seconds(3));
    EXPECT_EQ(socket_last_error(), 10061);
    EXPECT_EQ(net_error_text().view().substr(0, 6), "10061 ");
    EXPECT_EQ(udp_open_port(0), 0);
}

TEST_F(TcpSockets, ConnectGivesUpAfterItsTimeout) {
    // A listener nobody accepts from: once its queue is full the system drops further
    // connection requests, so the next connect can only time out.
    int32_t listener = tcp_open_listener(0);
    ASSERT_GE(listener, 0);
    int port = socket_peer_port(listener);
    int32_t result = 0;
    std::chrono::milliseconds took{};
    for (int attempt = 0; attempt < 40 && result >= 0; ++attempt) {
        auto started = qnb_test::Clock::now();
        result = tcp_connect_to("127.0.0.1", port, 300);
        took = std::chrono::duration_cast<std::chrono::milliseconds>(qnb_test::Clock::now() - started);
    }
    ASSERT_EQ(result, -1);
    EXPECT_EQ(socket_last_error(), kNetInProgress);
    EXPECT_GE(took.count(), 250);
    EXPECT_LT(took.count(), 3000);
}

TEST(ConnectTimeout, ValuesOutsideOneToThirtyThousandMeanThirtySeconds) {
    const std::pair<int32_t, int32_t> cases[] = {
        {0, 30000}, {-1, 30000}, {-100000, 30000}, {40000, 30000}, {30001, 30000},
        {1, 1}, {250, 250}, {30000, 30000},
    };
    for (const auto& [given, used] : cases) EXPECT_EQ(effective_connect_timeout(given), used) << given;
}

}  // namespace
}  // namespace qnb
