// Downloads into a file while the disk fills up or the folder refuses new files: the download
// reports failure, the file saved before stays as it was and nothing is left beside it.
#include <gtest/gtest.h>

#include "loopback_peers.h"
#include "runtime/net/net.h"
#include "support/write_faults.h"

namespace qnb {
namespace {

using qnb_test::ScriptedHttpServer;
using qnb_test::ScriptedReply;
using qnb_test::TempFolder;

ScriptedReply large_reply() {
    ScriptedReply reply;
    reply.pieces = {"HTTP/1.0 200 OK\r\nContent-Length: 600000\r\n\r\n", std::string(300000, 'a'),
                    std::string(300000, 'b')};
    return reply;
}

TEST(DownloadFaults, AFullDiskFailsTheDownloadAndKeepsTheOlderFile) {
    TempFolder saved;
    qnb_test::write_file(saved.file("target.bin"), "older download");
    ScriptedHttpServer server(large_reply());
    {
        test::FullDisk full(100000);  // the disk fills a sixth of the way through the body
        if (!full.active()) GTEST_SKIP() << "this system cannot limit the size of a process's files";
        EXPECT_EQ(http_get_to_file("127.0.0.1", "/x", server.port(), RtString(saved.file("target.bin")), 5000), 0);
    }
    EXPECT_NE(socket_last_error(), 0);
    EXPECT_EQ(qnb_test::read_file(saved.file("target.bin")), "older download");
    EXPECT_EQ(saved.names(), std::vector<std::string>{"target.bin"});
    EXPECT_EQ(net_start_count(), 0);

    // With room again the same download completes.
    ScriptedHttpServer again(large_reply());
    ASSERT_EQ(http_get_to_file("127.0.0.1", "/x", again.port(), RtString(saved.file("target.bin")), 5000), 1);
    EXPECT_EQ(qnb_test::read_file(saved.file("target.bin")).size(), 600000u);
}

TEST(DownloadFaults, AReadOnlyFolderFailsTheDownloadAndKeepsTheOlderFile) {
    TempFolder saved;
    qnb_test::write_file(saved.file("target.bin"), "older download");
    ScriptedHttpServer server(large_reply());
    {
        test::ReadOnlyFolder locked(saved.path());
        if (!locked.active()) GTEST_SKIP() << "this file system cannot refuse new files";
        EXPECT_EQ(http_get_to_file("127.0.0.1", "/x", server.port(), RtString(saved.file("target.bin")), 2000), 0);
    }
    EXPECT_EQ(qnb_test::read_file(saved.file("target.bin")), "older download");
    EXPECT_EQ(saved.names(), std::vector<std::string>{"target.bin"});
}

}  // namespace
}  // namespace qnb
