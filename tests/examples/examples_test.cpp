// The example programs run as a user would start them, headless, each ending by itself after
// a number of frames (QNB_EXAMPLE_FRAMES) and saving its last frame (QNB_EXAMPLE_SHOT). Each
// must end cleanly, leave a picture of its window that shows more than a cleared screen, and
// show that it did its job; every example also has its picture in the README.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "net/loopback_peers.h"
#include "runtime/gfx2d/image_decoder.h"
#include "support/child_process.h"

namespace {

namespace fs = std::filesystem;
using qnb::test::ChildResult;
using qnb::test::ChildRun;

std::string read_text(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A scratch folder for one run: the example's temporary folder (its log, its saved files).
class Scratch {
public:
    Scratch() {
        char pattern[] = "/tmp/qnb-example-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~Scratch() { fs::remove_all(path_); }
    fs::path operator/(const std::string& name) const { return path_ / name; }
    std::string str() const { return path_.string(); }

private:
    fs::path path_;
};

// Runs example_<name> for `frames` frames; the picture of its last frame goes to
// scratch/last-frame.png.
ChildResult run_example(const std::string& name, const Scratch& scratch, int frames,
                        const std::vector<std::string>& args = {}) {
    ChildRun run;
    run.args = {std::string(QNB_BINARY_DIR) + "/examples/example_" + name};
    run.args.insert(run.args.end(), args.begin(), args.end());
    run.set_env = {"QNB_EXAMPLE_FRAMES=" + std::to_string(frames),
                   "QNB_EXAMPLE_SHOT=" + (scratch / "last-frame.png").string(), "TMPDIR=" + scratch.str(),
                   "QUENBIT_NO_MESSAGE_BOX=1"};
    run.working_dir = scratch.str();
    run.timeout_seconds = 120;
    return qnb::test::run_child(run);
}

// The saved picture has the window's size and more than a handful of colours.
void expect_picture_of_window(const fs::path& picture, int width, int height) {
    qnb::PixelImage image;
    ASSERT_TRUE(qnb::decode_image(qnb::RtString(picture.string()), image, -1)) << picture;
    EXPECT_EQ(image.width, width);
    EXPECT_EQ(image.height, height);
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < image.pixels.size() && colours.size() < 100; i += 4) {
        colours.insert(uint32_t(image.pixels[i]) | uint32_t(image.pixels[i + 1]) << 8 | uint32_t(image.pixels[i + 2]) << 16);
    }
    EXPECT_GE(colours.size(), 4u) << "the picture is (almost) one colour";
}

// The run ended by itself through the runtime's orderly end, with nothing on standard error.
void expect_clean_end(const ChildResult& result) {
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_NE(result.out.find("exit\n"), std::string::npos) << result.out;
    EXPECT_EQ(result.err, "");
}

struct ExampleCase {
    std::string name;
    int frames, width, height;
    // What the example must have printed or written, beyond a clean end and its picture.
    std::function<void(const ChildResult&, const Scratch&)> check;
};

// Test names and messages show the example's name (not the bytes of the case).
void PrintTo(const ExampleCase& example, std::ostream* out) { *out << example.name; }

void no_more_checks(const ChildResult&, const Scratch&) {}

const ExampleCase kExamples[] = {
    {"hello_window", 30, 640, 480, [](const ChildResult& r, const Scratch&) { EXPECT_NE(r.out.find("bye\n"), std::string::npos); }},
    {"sprite_game", 150, 640, 480,
     [](const ChildResult& r, const Scratch&) {
         // The first star flies into the idle ship: the collision and its sound happened.
         const size_t at = r.out.find("final score: ");
         ASSERT_NE(at, std::string::npos) << r.out;
         EXPECT_GE(std::atoi(r.out.c_str() + at + 13), 1) << r.out;
     }},
    {"fonts_and_text", 30, 640, 480, no_more_checks},
    {"offscreen_screens", 90, 640, 480,
     [](const ChildResult& r, const Scratch& s) {
         EXPECT_NE(r.out.find("saved "), std::string::npos) << r.out;
         expect_picture_of_window(s / "offscreen_grab.png", 200, 200);
         expect_picture_of_window(s / "offscreen_window.png", 640, 480);
     }},
    {"path_finding", 20, 640, 480,
     [](const ChildResult& r, const Scratch&) {
         // The starting walls leave one shortest way round, 44 cells long.
         EXPECT_NE(r.out.find("path of 44 cells\n"), std::string::npos) << r.out;
     }},
    {"pack_file", 30, 640, 360,
     [](const ChildResult& r, const Scratch&) {
         // The note came out of the pack appended to the program, line for line.
         const std::string note = read_text(std::string(QNB_SOURCE_DIR) + "/examples/media/pack_note.txt");
         EXPECT_EQ(r.out.substr(0, note.size()), note);
     }},
};

class Example : public testing::TestWithParam<ExampleCase> {};

TEST_P(Example, RunsHeadlessEndsByItselfAndSavesItsLastFrame) {
    const ExampleCase& example = GetParam();
    Scratch scratch;
    const ChildResult result = run_example(example.name, scratch, example.frames);
    expect_clean_end(result);
    expect_picture_of_window(scratch / "last-frame.png", example.width, example.height);
    example.check(result, scratch);
}

INSTANTIATE_TEST_SUITE_P(Examples, Example, testing::ValuesIn(kExamples),
                         [](const testing::TestParamInfo<ExampleCase>& info) { return info.param.name; });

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

// Every example program has the picture it made in docs/examples/, shown in the README.
TEST(ExampleGallery, EveryExampleHasItsPictureInTheReadme) {
    const fs::path source = QNB_SOURCE_DIR;
    const std::string readme = read_text(source / "README.md");
    int examples = 0;
    for (const auto& entry : fs::directory_iterator(source / "examples")) {
        if (entry.path().extension() != ".cpp") continue;
        ++examples;
        const std::string picture = "docs/examples/" + entry.path().stem().string() + ".png";
        SCOPED_TRACE(picture);
        EXPECT_TRUE(fs::exists(source / picture));
        EXPECT_NE(readme.find("](" + picture + ")"), std::string::npos) << "the README does not show it";
    }
    EXPECT_GE(examples, 7);
}

}  // namespace
