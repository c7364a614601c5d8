// The disk's and the media generator's command lines: help is printed without side effects
// (no window, no folder), and a mistyped option is refused instead of taken for a folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using qnb::test::ChildResult;
using qnb::test::ChildRun;
using qnb::test::run_child;

const std::string kDisk = std::string(QNB_BINARY_DIR) + "/app/musicdisk";
const std::string kGenerator = std::string(QNB_BINARY_DIR) + "/tools/mediagen/mediagen";

// A fresh empty folder to run in, removed afterwards.
struct EmptyFolder {
    EmptyFolder() {
        path = qnb::test::make_temp_folder("qnb-cmdline-");
    }
    ~EmptyFolder() { fs::remove_all(path); }
    bool still_empty() const { return fs::is_empty(path); }
    std::string path;
};

TEST(DiskCommandLine, HelpListsKeysEnvironmentAndLogWithoutOpeningAWindow) {
    for (const char* flag : {"--help", "-h"}) {
        SCOPED_TRACE(flag);
        ChildRun run;
        run.args = {kDisk, flag};
        // No display at all: the help must not need one, and must not try to open a window.
        run.unset_env = {"DISPLAY", "WAYLAND_DISPLAY"};
        run.timeout_seconds = 20;
        const ChildResult result = run_child(run);
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(result.err, "");
        for (const char* expected : {"Left / Right", "Return", "Tab", "Space", "Escape", "q ", "w ",
                                     "QNB_SCREENSHOT_DIR", "QNB_SCREENSHOT_SECONDS", "QUENBIT_NO_MESSAGE_BOX",
                                     "QUENBIT_GL", "$TMPDIR/ErrorLog.txt"}) {
            EXPECT_NE(result.out.find(expected), std::string::npos) << expected << " missing from:\n" << result.out;
        }
        // The engine did not start: its orderly end would print "exit".
        EXPECT_EQ(result.out.find("\nexit"), std::string::npos);
    }
}

TEST(MediaGeneratorCommandLine, HelpAndUnknownOptions) {
    // A cross build runs the generator made for the build machine, which is not among its programs.
    if (!fs::exists(kGenerator) && !fs::exists(kGenerator + ".exe")) {
        GTEST_SKIP() << "the media generator is built for the build machine, not for this system";
    }
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* stdout_start;  // nullptr: nothing on standard output
    };
    const Case cases[] = {
        {{"--help"}, 0, "usage: mediagen DIR"},
        {{"-h"}, 0, "usage: mediagen DIR"},
        {{}, 2, nullptr},
        {{"--bogus"}, 2, nullptr},
        {{"-x", "--test"}, 2, nullptr},
        {{"out", "--tset"}, 2, nullptr},
        {{"out", "--test", "2", "extra"}, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "(no arguments)" : c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
        EmptyFolder folder;
        ChildRun run;
        run.args = {kGenerator};
        run.args.insert(run.args.end(), c.args.begin(), c.args.end());
        run.working_dir = folder.path;
        const ChildResult result = run_child(run);
        EXPECT_EQ(result.exit_code, c.status);
        if (c.stdout_start != nullptr) {
            EXPECT_EQ(result.out.rfind(c.stdout_start, 0), 0u) << result.out;
            EXPECT_EQ(result.err, "");
        } else {
            EXPECT_EQ(result.out, "");
            EXPECT_NE(result.err.find("usage: mediagen DIR"), std::string::npos) << result.err;
        }
        // Neither help nor a refused call writes anything: no folder named after an option.
        EXPECT_TRUE(folder.still_empty());
    }
}

}  // namespace
