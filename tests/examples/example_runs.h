// Running an example program as a user would: headless, for a number of frames, in a scratch
// folder that is also its temporary folder, and checking its picture and its clean end.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/gfx2d/image_decoder.h"
#include "runtime/os/system_folders.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

namespace qnb::testing_examples {

namespace fs = std::filesystem;
using qnb::test::ChildResult;
using qnb::test::ChildRun;

inline std::string read_text(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A scratch folder for one run: the example's temporary folder (its log, its saved files).
class Scratch {
public:
    Scratch() {
        path_ = qnb::test::make_temp_folder("qnb-example-");
    }
    ~Scratch() { fs::remove_all(path_); }
    fs::path operator/(const std::string& name) const { return path_ / name; }
    std::string str() const { return path_.string(); }

private:
    fs::path path_;
};

// Runs example_<name> for `frames` frames; the picture of its last frame goes to
// scratch/last-frame.png.
inline ChildResult run_example(const std::string& name, const Scratch& scratch, int frames,
                        const std::vector<std::string>& args = {}) {
    ChildRun run;
    run.args = {std::string(QNB_BINARY_DIR) + "/examples/example_" + name};
    run.args.insert(run.args.end(), args.begin(), args.end());
    run.set_env = {"QNB_EXAMPLE_FRAMES=" + std::to_string(frames),
                   "QNB_EXAMPLE_SHOT=" + (scratch / "last-frame.png").string(),
                   std::string(qnb::os::temp_folder_variable()) + "=" + scratch.str(),
                   "QUENBIT_NO_MESSAGE_BOX=1"};
    run.working_dir = scratch.str();
    run.timeout_seconds = 120;
    ChildResult result = qnb::test::run_child(run);
    // Windows' C library writes text lines to standard output ending in "\r\n".
    for (size_t at = result.out.find("\r\n"); at != std::string::npos; at = result.out.find("\r\n", at)) {
        result.out.erase(at, 1);
    }
    return result;
}

// The saved picture has the window's size and more than a handful of colours.
inline void expect_picture_of_window(const fs::path& picture, int width, int height) {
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
inline void expect_clean_end(const ChildResult& result) {
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_NE(result.out.find("exit\n"), std::string::npos) << result.out;
    EXPECT_EQ(result.err, "");
}

}  // namespace qnb::testing_examples
