/*
 * Checks the runtime's diagnostics: the error log kept in the temporary folder, the standard
 * output and error streams, the value assertion, and the per-statement debug hook. The LogFolder
 * fixture points the temporary-folder variable at a fresh directory and puts it back afterwards,
 * so log writes land where the test can read them. The DebugHook fixture resets the shared debug
 * block and installs a probe that reports a debugger and a stop step that replays scripted
 * commands. It then feeds (depth, statement) pairs to line_hook and checks where execution
 * stopped.
 */
#include "runtime/core/diagnostics.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "runtime/core/last_error.h"
#include "runtime/frame/debug_hook.h"
#include "support/environment_changes.h"
#include "support/temp_folder.h"
#include "runtime/os/system_folders.h"

namespace qnb {
namespace {

// Points the temporary folder at a fresh directory for the test's lifetime.
class LogFolder : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = qnb::test::make_temp_folder("qnb_log_");
        ASSERT_FALSE(folder_.empty());
        // The previous value is saved so TearDown can restore it; an unset variable is saved as
        // empty and is unset again afterwards.
        old_ = std::getenv(qnb::os::temp_folder_variable()) ? std::getenv(qnb::os::temp_folder_variable()) : "";
        qnb::test::set_env(qnb::os::temp_folder_variable(), folder_.c_str());  // no trailing slash: the path adds one
    }
    void TearDown() override {
        // The log file goes first, because filesystem::remove deletes a directory only when it is
        // empty.
        std::remove((folder_ + "/ErrorLog.txt").c_str());
        std::filesystem::remove(folder_);
        if (old_.empty()) {
            qnb::test::unset_env(qnb::os::temp_folder_variable());
        } else {
            qnb::test::set_env(qnb::os::temp_folder_variable(), old_.c_str());
        }
    }
    std::string log_text() const {
        std::ifstream in(folder_ + "/ErrorLog.txt", std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    bool log_exists() const { return std::filesystem::exists(folder_ + "/ErrorLog.txt"); }
    std::string folder_, old_;
};

TEST_F(LogFolder, WritesAppendAndEachRunStartsFresh) {
    // The same place, whichever separators the system writes.
    EXPECT_EQ(std::filesystem::path(log_file_path().str()).generic_string(),
              std::filesystem::path(folder_ + "/ErrorLog.txt").generic_string());
    write_log("");
    EXPECT_TRUE(log_exists());  // an empty text still creates the file
    EXPECT_EQ(log_text(), "");
    write_log("first run\n");
    // A null text is written as "NULL" with no newline added.
    write_log(nullptr);
    EXPECT_EQ(log_text(), "first run\nNULL");
    // delete_log removes the file, so the writes that follow start from an empty log.
    delete_log();
    write_log("Start new log...\n");
    write_log_format("value %d\n", 7);
    EXPECT_EQ(log_text(), "Start new log...\nvalue 7\n");
}

TEST_F(LogFolder, UnwritableFolderDropsTheLineQuietly) {
    // This folder does not exist, so write_log cannot open the file; it returns without creating
    // anything and without failing the test.
    qnb::test::set_env(qnb::os::temp_folder_variable(), "/nonexistent/folder/");
    write_log("lost\n");
    EXPECT_FALSE(log_exists());
}

TEST(StandardStreams, PrintOutAndErrUseTheTextVerbatim) {
    ::testing::internal::CaptureStdout();
    // The text is written verbatim: the '%' is not read as a format directive.
    print_out("100% done\n");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "100% done\n");
    ::testing::internal::CaptureStderr();
    print_err("%s %d");
    // debug_print writes nothing to stderr here, so the captured text holds only print_err's
    // output.
    debug_print("not shown without a debugger");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "%s %d");
}

TEST(AssertValue, NonzeroReturnsZeroEndsWithCode21) {
    assert_value(1);
    assert_value(-3);
    // Nonzero values return normally; zero ends the process with exit code 0 and leaves last error
    // code 21 at the statement marker's line, which the atexit handler prints for the expectation
    // to match.
    EXPECT_EXIT(
        {
            statement_marker() = 12;
            std::atexit([] { std::fprintf(stderr, "code=%u line=%d\n", last_error().code, last_error().line); });
            assert_value(0);
        },
        ::testing::ExitedWithCode(0), "code=21 line=12");
}

// A scripted debugger: every stop records where it happened and leaves the next command.
struct ScriptedDebugger {
    // A queue shared between the test and answer; each stop takes the command at its front.
    static inline std::vector<int32_t> commands;
    static inline std::vector<int32_t> stops;
    static bool attached() { return true; }
    static void answer() {
        DebugBlock& block = debug_block();
        stops.push_back(block.stop_statement);
        // An empty queue gives kContinue, so any stop beyond the script resumes.
        block.run_mode = commands.empty() ? kContinue : commands.front();
        if (!commands.empty()) commands.erase(commands.begin());
    }
};

class DebugHook : public ::testing::Test {
protected:
    void SetUp() override {
        // The debug block and the queues are shared statics, so each test starts from fresh
        // values; only the second stop step is supplied, and it is the scripted answer.
        debug_block() = DebugBlock{};
        ScriptedDebugger::commands.clear();
        ScriptedDebugger::stops.clear();
        set_debugger_probe(&ScriptedDebugger::attached);
        set_debugger_stop_steps({nullptr, &ScriptedDebugger::answer});
    }
    void TearDown() override {
        // Removes the probe and puts the default stop steps back, so later tests do not see a
        // debugger.
        set_debugger_probe(nullptr);
        restore_debugger_stop_steps();
    }
    // Runs statements (depth, statement) through line_hook.
    void run(std::initializer_list<std::pair<int32_t, int32_t>> statements) {
        for (auto [depth, statement] : statements) {
            // The call depth is set before each call, because it decides where a step over or a
            // step out stops.
            debug_block().call_depth = depth;
            line_hook(&module_, statement, nullptr);
        }
    }
    int module_ = 0;
};

TEST_F(DebugHook, BreakpointThenStepCommands) {
    DebugBlock& block = debug_block();
    block.breakpoint_count = 1;
    block.breakpoint_modules[0] = &module_;
    block.breakpoint_statements[0] = 20;
    // At the breakpoint (depth 1): step over; at 21: step into; at 30 (depth 2): step out;
    // at 22 (depth 1): continue.
    ScriptedDebugger::commands = {kRunToBreakpoint, kStepping, kStepOut, kContinue};
    ::testing::internal::CaptureStderr();
    // Deeper statements run on: 40 after the step over, and 31 and 50 after the step out; after
    // the final continue, 23 and 41 run on as well.
    run({{1, 10}, {1, 20}, {2, 40}, {1, 21}, {2, 30}, {2, 31}, {3, 50}, {1, 22}, {1, 23}, {2, 41}});
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ScriptedDebugger::stops, (std::vector<int32_t>{20, 21, 30, 22}));
    // The final run mode reads kRunToBreakpoint even though the last command given was kContinue.
    EXPECT_EQ(block.run_mode, kRunToBreakpoint);
    EXPECT_EQ(block.stop_module, &module_);
    // The marker and module record the last statement seen, 41, even though execution did not stop
    // there.
    EXPECT_EQ(statement_marker(), 41);
    EXPECT_EQ(current_module(), &module_);
    char expected[40];
    // Each stop writes "BP" and the block's address in lower-case hex to stderr, in the same form
    // breakpoint_message produces.
    std::snprintf(expected, sizeof expected, "BP%llx\n", (unsigned long long)(uintptr_t)&block);
    EXPECT_NE(err.find(expected), std::string::npos) << err;
}

TEST_F(DebugHook, StopRequestIsClearedAndUnknownCommandsKept) {
    DebugBlock& block = debug_block();
    // A pending stop request makes the first statement stop, and line_hook clears it; command 7
    // matches none of the named modes yet is kept as given.
    block.stop_requested = 1;
    ScriptedDebugger::commands = {7};
    ::testing::internal::CaptureStderr();
    run({{0, 5}});
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(block.stop_requested, 0);
    EXPECT_EQ(block.run_mode, 7);
}

TEST_F(DebugHook, WithoutDebuggerBreakpointsRunOn) {
    set_debugger_probe([] { return false; });
    DebugBlock& block = debug_block();
    block.breakpoint_count = 100000;  // a count beyond the tables is held to them
    block.breakpoint_modules[0] = &module_;
    block.breakpoint_statements[0] = 3;
    ::testing::internal::CaptureStderr();
    // With the probe reporting no debugger, statement 3 still sets stop_statement, but nothing is
    // printed and the run mode stays kRunToBreakpoint.
    run({{0, 3}, {0, 4}});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(block.run_mode, kRunToBreakpoint);
    EXPECT_EQ(block.stop_statement, 3);
    EXPECT_FALSE(debugger_break(&block));
}

TEST(BreakpointMessage, LowerCaseHexWithoutLeadingZeros) {
    // Addresses print in lower-case hex without padding, and null prints as "BP0".
    EXPECT_EQ(breakpoint_message(reinterpret_cast<const void*>(uintptr_t(0xAB0))).str(), "BPab0");
    EXPECT_EQ(breakpoint_message(nullptr).str(), "BP0");
}

}  // namespace
}  // namespace qnb
