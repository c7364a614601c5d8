// Start-up and shutdown of a whole program under a real X server: the log in order, the
// program's folder as the current directory, one quit event however often the program ends,
// the debug-build end report, and a window that cannot be opened. Each program runs in a
// child process, because ending is what is tested; the child is a fresh run of this test
// program, since a forked copy of a process that already used OpenGL can hang in the driver.
#include <gtest/gtest.h>


#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "frame_test_env.h"
#include "runtime/core/last_error.h"
#include "runtime/core/program_end.h"
#include "runtime/frame/debug_hook.h"
#include "runtime/frame/engine_globals.h"
#include "runtime/frame/program_entry.h"
#include "support/environment_changes.h"

namespace qnb {
namespace {

using testing_frame::read_file;
using testing_frame::read_lines;

std::string g_folder;  // the test's private folder (also TMPDIR)

void append_to(const std::string& name, const std::string& text) {
    FILE* file = std::fopen((g_folder + "/" + name).c_str(), "ab");
    if (file == nullptr) return;
    std::fputs(text.c_str(), file);
    std::fclose(file);
}

void quit_handler() {
    append_to("events.txt", "quit\n");
    // A second way out while ending (a quit key during the quit handler) returns at once.
    end_program();
    append_to("events.txt", "quit handler went on\n");
}

const HandlerEntry kHandlers[] = {{quit_handler, "QNB_ON_QUIT"}, {nullptr, nullptr}};

int report_folder_and_return() {
    std::error_code error;
    const std::string cwd = std::filesystem::current_path(error).generic_string();
    append_to("cwd.txt", error ? "?" : cwd.c_str());
    return 5;
}

int end_twice() {
    end_program();
    append_to("events.txt", "returned from end_program\n");
    return 0;
}

ProgramDescription program(int (*main_routine)(), int debug_build) {
    ProgramDescription p;
    p.settings.screen_width = 320;
    p.settings.screen_height = 240;
    p.settings.debug_build = debug_build;
    p.title = "frame test";
    p.handlers = kHandlers;
    p.main_routine = main_routine;
    return p;
}

// Runs the program in a child with its standard output in stdout.txt.
void run_in_child(const ProgramDescription& p) {
    // Binary: the lines arrive as the program wrote them, without Windows' "\r\n".
    std::freopen((g_folder + "/stdout.txt").c_str(), "wb", stdout);
    // Started from elsewhere: the engine must move to the program's folder itself.
    std::error_code error;
    std::filesystem::current_path(std::filesystem::current_path().root_path(), error);
    if (error) std::abort();
    char* argv[] = {const_cast<char*>("test_frame"), nullptr};
    run_program(1, argv, p);
}

class StartupShutdown : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        g_folder = testing_frame::use_private_tmpdir();
    }
    void TearDown() override { testing_frame::remove_private_tmpdir(g_folder); }
    std::string log() const { return read_file(g_folder + "/ErrorLog.txt"); }
};

TEST_F(StartupShutdown, LogShowsEveryStepInOrderFromStartToShutdown) {
    EXPECT_EXIT(run_in_child(program(report_folder_and_return, 0)), ::testing::ExitedWithCode(0),
                "");
    std::vector<std::string> lines = read_lines(g_folder + "/ErrorLog.txt");
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.front(), "Start new log...");
    EXPECT_EQ(lines[lines.size() - 2], "Shut down QNB");
    EXPECT_EQ(lines.back(), "qnb is shut down");
    // Other services add their own lines between these; the order of these is fixed.
    const std::vector<std::string> expected = {
        "Start new log...", "timer", "rbow", "rbow init", "WIN32 init video",
        "get accurate timer - 1st call", "flip - 1st call", "init fbo", "2D VP",
        "OGRB init [OK]", "Cptn", "Network", "Input", "Window mode", "Create DXin", "reptr",
        "getexe", "cd", "exepath=curdir= " + testing_frame::test_program_folder(), "Init Finalized",
        "Shut down QNB", "qnb is shut down"};
    size_t at = 0;
    for (const std::string& line : lines) {
        if (at < expected.size() && line == expected[at]) ++at;
    }
    EXPECT_EQ(at, expected.size()) << "missing or out of order: " << expected[at] << "\nlog:\n"
                                   << log();
    // A program without debugging support writes no end report.
    EXPECT_EQ(log().find("-End On Line"), std::string::npos);
    EXPECT_EQ(read_file(g_folder + "/stdout.txt"), "exit\n");
}

TEST_F(StartupShutdown, ProgramFolderBecomesTheCurrentDirectory) {
    EXPECT_EXIT(run_in_child(program(report_folder_and_return, 0)), ::testing::ExitedWithCode(0),
                "");
    EXPECT_EQ(read_file(g_folder + "/cwd.txt"), testing_frame::test_program_folder());
}

TEST_F(StartupShutdown, TwoEndsInARowRunTheQuitHandlerOnce) {
    EXPECT_EXIT(run_in_child(program(end_twice, 0)), ::testing::ExitedWithCode(0), "");
    // The nested end returned into the handler; the first end never returned to the program.
    EXPECT_EQ(read_file(g_folder + "/events.txt"), "quit\nquit handler went on\n");
    EXPECT_EQ(read_file(g_folder + "/stdout.txt"), "exit\n");
}

int fail_with_code() {
    set_last_error(kErrOutOfBounds);
    statement_marker() = 42;
    last_error().line = 42;
    // A module address above 32 bits is written whole.
    current_module() = reinterpret_cast<const void*>(uintptr_t(0x123456789));
    return 0;
}

TEST_F(StartupShutdown, DebugBuildReportsWhereTheProgramEnded) {
    EXPECT_EXIT(run_in_child(program(fail_with_code, 1)), ::testing::ExitedWithCode(0), "");
    std::string text = log();
    size_t block = text.find("-End On Line\n9\n41\n42\n4886718345\n");
    ASSERT_NE(block, std::string::npos) << text;
    // The report comes before the shutdown.
    EXPECT_LT(block, text.find("Shut down QNB\n"));
}

TEST_F(StartupShutdown, WindowThatCannotOpenIsReportedAndEndsTheProgram) {
    auto child = [] {
        qnb::test::set_env("SDL_VIDEODRIVER", "no-such-video-driver");
        run_in_child(program(report_folder_and_return, 0));
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(1),
                "Cannot open the window or its OpenGL context");
    std::string text = log();
    EXPECT_NE(text.find("rbow init\nCannot open the window or its OpenGL context: "),
              std::string::npos) << text;
    // Nothing after the failed step ran: no caption, no main routine, no quit handler.
    EXPECT_EQ(text.find("Cptn"), std::string::npos);
    EXPECT_EQ(read_file(g_folder + "/cwd.txt"), "");
    EXPECT_EQ(read_file(g_folder + "/events.txt"), "");
}

}  // namespace
}  // namespace qnb
