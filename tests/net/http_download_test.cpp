// HTTP downloads against servers on loopback: a file server for real files and error pages,
// and a scripted server for bare line feeds, replies split into many packets, and replies that
// break off.
#include <gtest/gtest.h>

#include <algorithm>

#include "loopback_peers.h"
#include "runtime/net/net.h"

namespace qnb {
namespace {

using qnb_test::ScriptedHttpServer;
using qnb_test::ScriptedReply;
using qnb_test::TempFolder;

// Every test here must undo its networking start and close each socket and file it opened, which
// TearDown checks.
class HttpDownload : public ::testing::Test {
protected:
    void TearDown() override {
        EXPECT_EQ(net_start_count(), 0);
        EXPECT_EQ(descriptors_.now(), descriptors_.before());
    }
    qnb_test::DescriptorCount descriptors_;
};

TEST_F(HttpDownload, FilesAndErrorPagesFromAFileServer) {
    TempFolder served;
    TempFolder saved;
    // Writes 24 << 20 bytes, that is 25165824 (24 MiB).
    const std::string large = qnb_test::random_bytes(24 << 20, 24);
    qnb_test::write_file(served.file("large.bin"), large);
    qnb_test::write_file(served.file("small.txt"), "just some text\n");
    int port;
    {
        qnb_test::FolderHttpServer server(served.path());
        port = server.port();
        ASSERT_NE(port, 0) << "the file server found no port";

        // A large binary file arrives byte for byte.
        ASSERT_EQ(http_get_to_file("127.0.0.1", "/large.bin", port, RtString(saved.file("large.bin")), 5000), 1)
            << net_error_text().str();
        // EXPECT_TRUE on == keeps a failure from printing both 24 MiB strings, as EXPECT_EQ would.
        EXPECT_TRUE(qnb_test::read_file(saved.file("large.bin")) == large);

        // As text, whole or cut to the length asked for.
        EXPECT_EQ(http_get_to_text("127.0.0.1", "/small.txt", port, 1000, 5000), "just some text\n");
        // A limit of 4 keeps the first four bytes, and a host name works as well as an address.
        EXPECT_EQ(http_get_to_text("localhost", "/small.txt", port, 4, 5000), "just");
        EXPECT_EQ(http_get_to_text("127.0.0.1", "/small.txt", port, 0, 5000), "");
        // The text form of a binary body is cut only by the limit: its length is 100000, and its
        // bytes equal the start of the file.
        RtString binary = http_get_to_text("127.0.0.1", "/large.bin", port, 100000, 5000);
        EXPECT_EQ(binary.length(), 100000u);
        EXPECT_EQ(binary.view(), std::string_view(large).substr(0, 100000));

        // An error page is a body like any other.
        std::string missing = http_get_to_text("127.0.0.1", "/missing", port, 10000, 5000).str();
        EXPECT_NE(missing.find("404"), std::string::npos) << missing;
        // A 404 reply still counts as a successful download, and the saved file equals the page
        // fetched as text.
        ASSERT_EQ(http_get_to_file("127.0.0.1", "/missing", port, RtString(saved.file("missing.html")), 5000), 1);
        EXPECT_EQ(qnb_test::read_file(saved.file("missing.html")), missing);
    }
    // The server has gone: the download fails and the file saved before stays as it was.
    EXPECT_EQ(http_get_to_file("127.0.0.1", "/large.bin", port, RtString(saved.file("large.bin")), 2000), 0);
    // This is the error code the refused connect leaves once the server's port is closed.
    EXPECT_EQ(socket_last_error(), 10061);
    EXPECT_TRUE(qnb_test::read_file(saved.file("large.bin")) == large);
    // Sorting makes the comparison independent of the order names() returns.
    std::vector<std::string> names = saved.names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"large.bin", "missing.html"}));  // no leftovers
}

TEST_F(HttpDownload, BareLineFeedsAndABodyInManySmallPackets) {
    // The body ends in line feeds and a CR LF, so only the first empty line may end the header.
    const std::string body = qnb_test::random_bytes(6000, 6) + "\n\r\n\n";
    ScriptedReply reply;
    // The header uses bare line feeds, and the whole reply is sent in small pieces.
    reply.pieces = qnb_test::split_into_pieces("HTTP/1.0 200 OK\nServer: scripted\nContent-Length: " +
                                                   std::to_string(body.size()) + "\n\n" + body,
                                               9);
    reply.pause_ms = 0;
    ScriptedHttpServer server(reply);
    TempFolder saved;
    ASSERT_EQ(http_get_to_file("127.0.0.1", "/split", server.port(), RtString(saved.file("split.bin")), 5000), 1);
    EXPECT_TRUE(qnb_test::read_file(saved.file("split.bin")) == body);
    // The request is HTTP/1.0 with the host exactly as given and no space after "Host:".
    EXPECT_EQ(server.request(),
              "GET /split HTTP/1.0\r\nHost:127.0.0.1\r\nAccept: */*\r\nUser-Agent: Quenbit\r\n\r\n");
}

// The 20 ms pause between pieces makes each piece arrive in its own read, so the header end is
// split across packets.
TEST_F(HttpDownload, RepliesSplitInsideTheHeaderEnd) {
    // The empty line that ends the header arrives in separate packets, in both line-end styles.
    const std::vector<std::vector<std::string>> replies = {
        {"HTTP/1.0 200 OK\r\n", "\r", "\n", "he", "llo"},
        {"HTTP/1.0 200 OK\n", "\n", "hello"},
        {"HTTP/1.0 200 OK\r\nX: y\r", "\n\r\nhel", "lo"},
    };
    for (const auto& pieces : replies) {
        ScriptedReply reply;
        reply.pieces = pieces;
        reply.pause_ms = 20;
        ScriptedHttpServer server(reply);
        EXPECT_EQ(http_get_to_text("127.0.0.1", "/", server.port(), 100, 5000), "hello") << pieces[0];
    }
}

// Replies that break off must not count as downloads, and must not replace the file saved
// before.
TEST_F(HttpDownload, BrokenRepliesFailAndKeepTheOlderFile) {
    struct Case {
        const char* name;
        ScriptedReply reply;
        int32_t error;
    };
    // The header announces 1000 bytes, but the broken cases send at most 400.
    const std::string head = "HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\n";
    std::vector<Case> cases;
    cases.push_back({"closed before the whole announced body", {{head, std::string(400, 'n')}, 1, false, false}, kNetConnectionReset});
    cases.push_back({"reset during the body", {{head, std::string(400, 'n')}, 20, true, false}, kNetConnectionReset});
    cases.push_back({"closed inside the header", {{"HTTP/1.0 200 OK\r\nServer: x\r\n"}, 1, false, false}, kNetConnectionReset});
    cases.push_back({"closed without a word", {{}, 1, false, false}, kNetConnectionReset});
    // A server that never answers must run into the 400 ms timeout and report kNetTimedOut.
    cases.push_back({"silent server", {{}, 1, false, true}, kNetTimedOut});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder saved;
        qnb_test::write_file(saved.file("target.bin"), "older download");
        ScriptedHttpServer server(c.reply);
        auto started = qnb_test::Clock::now();
        EXPECT_EQ(http_get_to_file("127.0.0.1", "/x", server.port(), RtString(saved.file("target.bin")), 400), 0);
        // Every case must give up well within 5 s, even though the server keeps the connection.
        EXPECT_LT(qnb_test::Clock::now() - started, std::chrono::seconds(5));
        EXPECT_EQ(socket_last_error(), c.error);
        EXPECT_EQ(qnb_test::read_file(saved.file("target.bin")), "older download");
        EXPECT_EQ(saved.names(), std::vector<std::string>{"target.bin"});
        // A text download from a port with no listener yields an empty text.
        EXPECT_EQ(http_get_to_text("127.0.0.1", "/x", qnb_test::free_loopback_port(), 100, 400), "");
    }
}

TEST_F(HttpDownload, MemoryFileTargetsAreRefusedBeforeAnyTraffic) {
    ScriptedReply reply;
    reply.pieces = {"HTTP/1.0 200 OK\r\n\r\nbody"};
    ScriptedHttpServer server(reply);
    EXPECT_EQ(http_get_to_file("127.0.0.1", "/", server.port(), "mem://  1000.    10", 2000), 0);
    // The wait gives a stray connection time to reach the server before connections() is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(server.connections(), 0);
}

TEST_F(HttpDownload, TargetsThatCannotBeCreatedFailBeforeAnyTraffic) {
    ScriptedReply reply;
    reply.pieces = {"HTTP/1.0 200 OK\r\n\r\nbody"};
    ScriptedHttpServer server(reply);
    TempFolder saved;
    // The three targets are a file in a folder that does not exist, an empty name, and the folder
    // itself.
    for (const std::string& name : {saved.file("no/such/folder/file.bin"), std::string(), saved.path()}) {
        EXPECT_EQ(http_get_to_file("127.0.0.1", "/", server.port(), RtString(name), 2000), 0) << name;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(server.connections(), 0);
}

TEST_F(HttpDownload, BackslashesInTheTargetNameSeparateFolders) {
    ScriptedReply reply;
    reply.pieces = {"HTTP/1.0 200 OK\r\n\r\nbody"};
    ScriptedHttpServer server(reply);
    TempFolder saved;
    std::filesystem::create_directory(saved.file("sub"));
    // The backslashes act as folder separators, so the body lands in sub/file.txt.
    std::string name = saved.path() + "\\sub\\file.txt";
    ASSERT_EQ(http_get_to_file("127.0.0.1", "/", server.port(), RtString(name), 2000), 1);
    EXPECT_EQ(qnb_test::read_file(saved.file("sub/file.txt")), "body");
}

TEST_F(HttpDownload, DownloadsLeaveTheProgramsOwnSocketsOpen) {
    // The program's own start makes the count 1, and downloads must neither close its UDP socket
    // nor lower the count.
    ASSERT_EQ(net_startup(), 1);
    int32_t mine = udp_open_port(0);
    ASSERT_EQ(mine, 0);
    ScriptedReply reply;
    reply.pieces = {"HTTP/1.0 200 OK\r\n\r\nok"};
    ScriptedHttpServer server(reply);
    EXPECT_EQ(http_get_to_text("127.0.0.1", "/", server.port(), 10, 2000), "ok");
    EXPECT_EQ(http_get_to_text("127.0.0.1", "/", qnb_test::free_loopback_port(), 10, 500), "");
    EXPECT_EQ(net_start_count(), 1);
    // The UDP socket still works after both downloads: all 10 bytes of "still open" are sent.
    EXPECT_EQ(udp_send_to(mine, "still open", int32_t(qnb_test::kLoopback), 9), 10);
    // This brings the start count back to 0 for TearDown.
    net_cleanup();
}

}  // namespace
}  // namespace qnb
