// The example programs run as a user would start them, headless, each ending by itself after
// a number of frames (QNB_EXAMPLE_FRAMES) and saving its last frame (QNB_EXAMPLE_SHOT). Each
// must end cleanly, leave a picture of its window that shows more than a cleared screen, and
// show that it did its job; every example also has its picture in the README.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "example_runs.h"

namespace {

using namespace qnb::testing_examples;
namespace fs = std::filesystem;
using qnb::test::ChildResult;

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
