// The pack tool: packs it makes read back member for member, and a program file with an
// appended pack reads its members through the channels and the loaders.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files_test_support.h"
#include "support/child_process.h"
#include "runtime/files/file_channels.h"
#include "runtime/files/file_system.h"
#include "runtime/files/ini_store.h"
#include "runtime/files/line_store.h"
#include "runtime/files/name_resolution.h"
#include "runtime/gfx2d/image_decoder.h"
#include "runtime/gfx2d/image_encoder.h"
#include "runtime/gfx2d/pixel_image.h"

namespace qnb {
namespace {

using testing_files::read_file;
using testing_files::ScratchDir;
using testing_files::write_file;

const std::string kTool = std::string(QNB_BINARY_DIR) + "/tools/packtool/packtool";

// Runs a command line of words split at spaces, 'quoted' words kept whole, with NAME=value
// words before the program set in its environment; returns its exit status and fills
// `output` with its standard output and then its standard error.
int run(const std::string& command, std::string* output = nullptr) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, in_word = false;
    for (char c : command + " ") {
        if (c == '\'') {
            quoted = !quoted;
            in_word = true;
        } else if (c == ' ' && !quoted) {
            if (in_word) words.push_back(word);
            word.clear();
            in_word = false;
        } else {
            word.push_back(c);
            in_word = true;
        }
    }
    test::ChildRun child;
    size_t first = 0;
    while (first < words.size() && words[first].find('=') != std::string::npos &&
           words[first].find_first_of("/\\:") > words[first].find('=')) {
        child.set_env.push_back(words[first++]);
    }
    child.args.assign(words.begin() + long(first), words.end());
    const test::ChildResult result = test::run_child(child);
    if (output != nullptr) *output = result.out + result.err;
    return result.exit_code;
}

std::string random_text(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::string out(n, '\0');
    for (char& c : out) c = char(rng());
    return out;
}

PixelImage test_picture() {
    PixelImage image;
    image.resize(3, 2);
    for (int i = 0; i < 6; ++i) {
        uint8_t* p = image.pixels.data() + i * 4;
        p[0] = uint8_t(40 * i);
        p[1] = uint8_t(255 - 30 * i);
        p[2] = uint8_t(7 * i);
        p[3] = 255;
    }
    return image;
}

TEST(PackTool, EveryExtractedMemberEqualsItsSource) {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "src/Media");
    const std::vector<std::pair<std::string, std::string>> files = {
        {"src/empty.bin", ""},
        {"src/noise.bin", random_text(150000, 3)},
        {"src/Media/greetscr.txt", std::string(20000, ' ') + "greetings\r\n" + random_text(50, 4)},
        {"src/one.txt", "x"},
    };
    std::string arguments;
    for (const auto& [path, bytes] : files) {
        write_file(dir / path, bytes);
        // Members are named without the "src/" folder.
        arguments.append(" ").append(dir / path).append("=").append(path.substr(4));
    }
    for (const char* mode : {"", " --lzo"}) {
        SCOPED_TRACE(mode[0] != 0 ? "lzo" : "lz");
        std::string pack = dir / "data.pak";
        ASSERT_EQ(run(kTool + " create" + mode + " " + pack + arguments), 0);
        std::string listing;
        ASSERT_EQ(run(kTool + " list" + mode + " " + pack, &listing), 0);
        EXPECT_NE(listing.find("Media/greetscr.txt"), std::string::npos);
        std::filesystem::remove_all(dir / "out");
        ASSERT_EQ(run(kTool + " extract" + mode + " " + pack + " " + (dir / "out")), 0);
        for (const auto& [path, bytes] : files) {
            SCOPED_TRACE(path);
            EXPECT_EQ(read_file(dir / ("out/" + path.substr(4))), bytes);
        }
        // One named member only.
        std::filesystem::remove_all(dir / "one");
        ASSERT_EQ(run(kTool + " extract" + mode + " " + pack + " " + (dir / "one") + " one.txt"), 0);
        EXPECT_EQ(read_file(dir / "one/one.txt"), "x");
        EXPECT_FALSE(std::filesystem::exists(dir / "one/noise.bin"));
        EXPECT_NE(run(kTool + " extract" + mode + " " + pack + " " + (dir / "one") + " absent.txt"), 0);
    }
    // Wrong usage and files that are no pack are reported, not crashed on.
    EXPECT_EQ(run(kTool), 2);
    EXPECT_NE(run(kTool + " list " + (dir / "src/one.txt")), 0);
    EXPECT_NE(run(kTool + " create " + (dir / "x.pak") + " " + (dir / "missing")), 0);
}

// Asked-for help is no error: it goes to standard output with status 0. A wrong call prints
// the same usage to standard error with status 2, so a script sees the mistake.
TEST(PackTool, HelpOnStandardOutputWrongCallsOnStandardError) {
    struct Case {
        std::vector<std::string> args;
        int status;
        bool usage_on_stdout;
    };
    const Case cases[] = {
        {{"--help"}, 0, true},
        {{"-h"}, 0, true},
        {{}, 2, false},
        {{"--bogus"}, 2, false},
        {{"list"}, 2, false},
        {{"extract", "only-one-argument"}, 2, false},
    };
    for (const Case& c : cases) {
        test::ChildRun run;
        run.args = {kTool};
        run.args.insert(run.args.end(), c.args.begin(), c.args.end());
        const test::ChildResult result = test::run_child(run);
        SCOPED_TRACE(c.args.empty() ? "(no arguments)" : c.args.front());
        EXPECT_EQ(result.exit_code, c.status);
        const std::string& usage_stream = c.usage_on_stdout ? result.out : result.err;
        const std::string& other_stream = c.usage_on_stdout ? result.err : result.out;
        EXPECT_EQ(usage_stream.rfind("usage: packtool create", 0), 0u) << usage_stream;
        EXPECT_NE(usage_stream.find("packtool extract"), std::string::npos);
        EXPECT_EQ(other_stream, "");
    }
}

TEST(PackTool, ExtractRefusesMemberNamesThatLeaveTheFolder) {
    ScratchDir dir;
    write_file(dir / "f.txt", "escape");
    ASSERT_EQ(run(kTool + " create " + (dir / "evil.pak") + " " + (dir / "f.txt") + "=../escaped.txt"), 0);
    std::filesystem::create_directories(dir / "inner");
    EXPECT_NE(run(kTool + " extract " + (dir / "evil.pak") + " " + (dir / "inner/out")), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "inner/escaped.txt"));
}

// Run inside a copy of this test program that carries a pack: reads its own members. Skipped
// in an ordinary run.
TEST(PackTool, AppendedProgramReadsItsOwnMembers) {
    const char* expect = std::getenv("QNB_APPENDED_PACK_EXPECT");
    if (expect == nullptr) GTEST_SKIP() << "runs inside a program with an appended pack";
    // An empty current folder, so nothing on disk can answer for a member.
    ScratchDir empty;
    ASSERT_EQ(set_current_directory(RtString(empty.path())), 1);
    if (std::getenv("QNB_APPENDED_PACK_LZO") != nullptr) set_pack_compression(kPackLzo1x);
    start_file_search();

    ASSERT_EQ(open_file(0, "Media/test.txt", 1), 1);
    EXPECT_EQ(read_line(0), "first line");
    EXPECT_EQ(read_line(0), expect);
    close_file(0);
    EXPECT_EQ(line_read("Media/test.txt", 1), expect);
    ini_open("settings.ini");
    EXPECT_EQ(ini_get("Video", "width", "0"), "1024");
    PixelImage picture;
    ASSERT_TRUE(decode_image("Media/pic.bmp", picture, -1));
    PixelImage expected = test_picture();
    EXPECT_EQ(picture.width, 3);
    EXPECT_EQ(picture.pixels, expected.pixels);
    ini_open("");
}

TEST(PackTool, AppendedPackIsFoundInsideTheProgramAndReplacedByTheNext) {
    ScratchDir dir;
    // Named like this program, so the system runs it (".exe" on Windows).
    std::string program = dir / ("program" + std::filesystem::path(program_file_path().str()).extension().string());
    std::filesystem::copy_file(program_file_path().str(), program);
    std::filesystem::create_directories(dir / "Media");
    std::vector<uint8_t> bmp;
    ASSERT_TRUE(encode_bmp(test_picture(), bmp));
    write_file(dir / "Media/pic.bmp", std::string(bmp.begin(), bmp.end()));
    write_file(dir / "settings.ini", "[Video]\r\nwidth=1024\r\n");
    std::string members;
    for (const char* member : {"Media/pic.bmp", "settings.ini", "Media/test.txt"}) {
        members.append(" ").append(dir / member).append("=").append(member);
    }
    const std::string self_test = " --gtest_filter=PackTool.AppendedProgramReadsItsOwnMembers";

    write_file(dir / "Media/test.txt", "first line\r\nsecond line\r\n");
    ASSERT_EQ(run(kTool + " append " + program + members), 0);
    auto size_after_first = std::filesystem::file_size(program);
    std::string output;
    EXPECT_EQ(run("QNB_APPENDED_PACK_EXPECT='second line' " + program + self_test, &output), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;

    // A second append replaces the first pack instead of stacking behind it.
    write_file(dir / "Media/test.txt", "first line\r\nchanged line\r\n");
    ASSERT_EQ(run(kTool + " append --lzo " + program + members), 0);
    EXPECT_LT(std::filesystem::file_size(program), size_after_first + 200);
    EXPECT_EQ(run("QNB_APPENDED_PACK_LZO=1 QNB_APPENDED_PACK_EXPECT='changed line' " + program + self_test, &output),
              0)
        << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    const auto permissions = std::filesystem::status(program).permissions();
    EXPECT_NE(permissions & std::filesystem::perms::owner_exec, std::filesystem::perms::none);
}

}  // namespace
}  // namespace qnb
