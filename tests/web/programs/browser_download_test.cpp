// Downloads in a page go through the page's fetch (runtime/net/browser_download_emscripten.cpp)
// and keep the socket downloads' contract (runtime/net/http_download.h). The page's own server
// (tests/web/run_programs.mjs) answers on the same origin: /downloads/text, /downloads/big (bytes
// made by the rule in big_body_byte), /downloads/cut (announces more than it sends, then closes),
// /downloads/requests (how many requests reached /downloads/ so far), and a 404 with a body for
// any missing file. The page's address names its port and a port where nothing listens.
#include <emscripten.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/net/http_download.h"
#include "runtime/net/socket_errors.h"
#include "support/temp_folder.h"

namespace qnb {
namespace {

namespace fs = std::filesystem;

const char* const kText = "the page's own server answers\n";
const char* const kNotFound = "not found\n";  // scripts/web/serve.mjs's 404 body
constexpr size_t kBigSize = 700001;           // beyond the replacing file's 256 KiB buffer

uint8_t big_body_byte(size_t n) { return uint8_t((n * 7 + (n >> 9)) & 0xFF); }

int32_t page_port() { return emscripten_run_script_int("Number(location.port)"); }

int32_t closed_port() {
    return emscripten_run_script_int("Number(new URLSearchParams(location.search).get('closed_port'))");
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

int requests_so_far() {
    return std::stoi(http_get_to_text("127.0.0.1", "/downloads/requests", page_port(), 100, 5000).str());
}

class BrowserDownload : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(page_port(), 0) << "the page's address has no port";
        ASSERT_NE(closed_port(), 0) << "the page's address names no closed port (closed_port=)";
        folder_ = qnb::test::make_temp_folder("qnb_browser_download_");
        ASSERT_FALSE(folder_.empty());
    }
    void TearDown() override {
        std::error_code ignored;
        if (!folder_.empty()) fs::remove_all(folder_, ignored);
    }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(folder_)) out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path folder_;
};

TEST_F(BrowserDownload, TextWholeCutOrAnErrorPage) {
    struct Case {
        const char* path;
        int32_t max_length;
        std::string expected;
    };
    const Case cases[] = {
        {"/downloads/text", 1000, kText},
        {"/downloads/text", 8, std::string(kText, 8)},
        {"/downloads/text", 0, ""},
        {"/downloads/text", -5, ""},
        {"/downloads/no-such-file.txt", 1000, kNotFound},  // an error page is a body like any other
        {"/downloads/big", 3000, ""},                      // filled in below
    };
    for (Case c : cases) {
        if (std::string(c.path) == "/downloads/big")
            for (size_t n = 0; n < size_t(c.max_length); ++n) c.expected += char(big_body_byte(n));
        set_socket_error(kNetConnectionReset);
        const RtString text = http_get_to_text("127.0.0.1", c.path, page_port(), c.max_length, 5000);
        EXPECT_TRUE(text.str() == c.expected) << c.path << " cut to " << c.max_length << ": got " << text.length()
                                              << " bytes";
        EXPECT_EQ(socket_last_error(), 0) << c.path;
    }
}

TEST_F(BrowserDownload, AFileIsWrittenWholeOverAnOlderOne) {
    std::string big;
    for (size_t n = 0; n < kBigSize; ++n) big += char(big_body_byte(n));
    write_file(folder_ / "big.bin", "an older file");
    ASSERT_EQ(http_get_to_file("127.0.0.1", "/downloads/big", page_port(), RtString((folder_ / "big.bin").string()), 5000), 1)
        << net_error_text().str();
    const std::string got = read_file(folder_ / "big.bin");
    EXPECT_EQ(got.size(), kBigSize);
    EXPECT_TRUE(got == big);
    // An error page is saved as the socket download saves it.
    ASSERT_EQ(http_get_to_file("127.0.0.1", "/downloads/gone.html", page_port(), RtString((folder_ / "gone.html").string()), 5000), 1);
    EXPECT_EQ(read_file(folder_ / "gone.html"), kNotFound);
    EXPECT_EQ(names(), (std::vector<std::string>{"big.bin", "gone.html"}));  // no temporary file left
}

TEST_F(BrowserDownload, AFailedDownloadLeavesTheOlderFile) {
    struct Case {
        const char* what;
        const char* path;
        int32_t port;
        int32_t error;
    };
    const Case cases[] = {
        {"nothing listens", "/downloads/text", closed_port(), kNetConnectionRefused},
        {"the reply is cut short", "/downloads/cut", page_port(), kNetConnectionReset},
    };
    for (const Case& c : cases) {
        write_file(folder_ / "kept.txt", "the older file");
        EXPECT_EQ(http_get_to_file("127.0.0.1", c.path, c.port, RtString((folder_ / "kept.txt").string()), 5000), 0) << c.what;
        EXPECT_EQ(socket_last_error(), c.error) << c.what;
        EXPECT_EQ(read_file(folder_ / "kept.txt"), "the older file") << c.what;
        EXPECT_EQ(names(), std::vector<std::string>{"kept.txt"}) << c.what;
        EXPECT_EQ(http_get_to_text("127.0.0.1", c.path, c.port, 1000, 5000), "") << c.what;
        EXPECT_EQ(socket_last_error(), c.error) << c.what;
    }
}

TEST_F(BrowserDownload, NamesThatCannotBeWrittenAreRefusedBeforeAnyTraffic) {
    fs::create_directory(folder_ / "a folder");
    const std::string refused[] = {"mem://downloaded.txt", (folder_ / "a folder").string(), ""};
    const int before = requests_so_far();
    for (const std::string& name : refused)
        EXPECT_EQ(http_get_to_file("127.0.0.1", "/downloads/text", page_port(), RtString(name), 5000), 0) << name;
    EXPECT_EQ(requests_so_far(), before + 1);  // only the count's own request
    EXPECT_EQ(names(), std::vector<std::string>{"a folder"});
}

}  // namespace
}  // namespace qnb
