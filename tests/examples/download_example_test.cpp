// The download example against a real server on the loopback interface.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "example_runs.h"
#include "net/loopback_peers.h"

namespace {

using namespace qnb::testing_examples;
namespace fs = std::filesystem;
using qnb::test::ChildResult;

// The download example against a real server on the loopback interface: a whole file arrives
// byte for byte; a missing file and a server that is not there are shown, not saved, and the
// example still ends cleanly.
TEST(DownloadExample, SavesTheWholeFileAndShowsFailures) {
    qnb_test::TempFolder served;
    std::string payload(2'500'000, '\0');
    std::mt19937 random(5);
    for (char& c : payload) c = char(random());
    std::ofstream(served.file("payload.bin"), std::ios::binary) << payload;
    qnb_test::FolderHttpServer server(served.path());
    ASSERT_GT(server.port(), 0) << "the loopback HTTP server did not start";
    const std::string port = std::to_string(server.port());

    struct Case {
        std::string port, path;
        bool saved;
    };
    const Case cases[] = {
        {port, "/payload.bin", true},
        {port, "/missing.bin", false},
        {std::to_string(qnb_test::free_loopback_port()), "/payload.bin", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port + c.path);
        Scratch scratch;
        // 2.5 MB at 64 KB a frame take about 40 frames; the rest show the result.
        const ChildResult result = run_example("download_progress", scratch, 120, {"127.0.0.1", c.port, c.path});
        expect_clean_end(result);
        expect_picture_of_window(scratch / "last-frame.png", 640, 240);
        if (c.saved) {
            EXPECT_NE(result.out.find("downloaded 2500000 bytes"), std::string::npos) << result.out;
            EXPECT_TRUE(read_text(scratch / "download.bin") == payload) << "the saved file differs from the served one";
        } else {
            EXPECT_EQ(result.out.find("downloaded"), std::string::npos) << result.out;
            EXPECT_FALSE(fs::exists(scratch / "download.bin"));
        }
    }
}

}  // namespace
