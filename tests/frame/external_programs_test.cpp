#include "runtime/frame/external_programs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/frame/pause_events.h"

namespace qnb {
namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// A scratch folder that also serves as the temporary folder (for the log).
class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/qnb_ext_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        setenv("TMPDIR", folder_.c_str(), 1);
    }
    void TearDown() override {
        std::string command = "rm -rf '" + folder_ + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        unsetenv("TMPDIR");
    }
    std::string folder_;
};

TEST_F(ScratchFolder, WaitedProgramGivesItsExitCode) {
    RtString command("sh -c \"exit 3\"");
    int32_t code = -1;
    EXPECT_EQ(start_program(command, 1, 1, code), 1);
    EXPECT_EQ(code, 3);
    EXPECT_EQ(command.str(), "sh -c \"exit 3\"");  // the command line survives the call
}

TEST_F(ScratchFolder, ProgramRunsWithQuotedArguments) {
    std::string out = folder_ + "/out file.txt";
    {
        std::ofstream script(folder_ + "/args.sh");
        script << "printf '%s|%s' \"$1\" \"$2\" > \"" << out << "\"\n";
    }
    RtString command(("sh \"" + folder_ + "/args.sh\" \"two words\" three").c_str());
    int32_t code = -1;
    ASSERT_EQ(start_program(command, 1, 0, code), 1);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(read_file(out), "two words|three");
}

TEST_F(ScratchFolder, MissingProgramReturnsZero) {
    for (const char* text : {"qnb-no-such-program-here --flag", "", "   "}) {
        RtString command(text);
        int32_t code = 77;
        EXPECT_EQ(start_program(command, 1, 1, code), 0) << text;
        EXPECT_EQ(code, 0) << text;
    }
}

TEST_F(ScratchFolder, UnwaitedProgramReturnsAtOnce) {
    RtString command("sleep 2");
    int32_t code = -1;
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(start_program(command, 0, 1, code), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
    EXPECT_EQ(code, 0);
}

using StrlenFunction = size_t (*)(const char*);

TEST_F(ScratchFolder, DeclarationsBindSystemLibraryEntries) {
    void* strlen_slot = nullptr;
    void* upper_case_slot = nullptr;
    void* missing_entry_slot = reinterpret_cast<void*>(1);
    void* missing_module_slot = reinterpret_cast<void*>(2);
    register_declaration("libc.so.6", "strlen", &strlen_slot);
    register_declaration("LIBC.SO.6", "abs", &upper_case_slot);  // same module, other case
    register_declaration("libc.so.6", "qnb_no_such_entry", &missing_entry_slot);
    register_declaration("libqnb-missing.so", "anything", &missing_module_slot);
    bind_declarations();
    ASSERT_NE(strlen_slot, nullptr);
    EXPECT_EQ(reinterpret_cast<StrlenFunction>(strlen_slot)("quenbit"), 7u);
    EXPECT_NE(upper_case_slot, nullptr);
    EXPECT_EQ(loaded_module_count(), 1);
    EXPECT_EQ(missing_entry_slot, nullptr);
    EXPECT_EQ(missing_module_slot, reinterpret_cast<void*>(2));  // never written
    const std::string log = read_file(folder_ + "/ErrorLog.txt");
    EXPECT_EQ(log,
              "Delay load DLLs\n"
              "DECLARE entry not found: qnb_no_such_entry\n"
              "DECLARE module not found: libqnb-missing.so\n");
    release_declared_modules();
    EXPECT_EQ(loaded_module_count(), 0);
    bind_declarations();  // the table was emptied: nothing more is logged
    EXPECT_EQ(read_file(folder_ + "/ErrorLog.txt"), log);
}

TEST_F(ScratchFolder, EmptyDeclarationTableLogsNothing) {
    bind_declarations();
    EXPECT_EQ(access((folder_ + "/ErrorLog.txt").c_str(), F_OK), -1);
}

TEST_F(ScratchFolder, OpenDocumentWithEscapeQuitsEndsAfterTheDesktopTookIt) {
    // A stand-in "xdg-open" on PATH records what it was handed.
    std::string tool = folder_ + "/xdg-open";
    {
        std::ofstream script(tool);
        script << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << folder_ << "/opened\"\n";
    }
    chmod(tool.c_str(), 0755);
    std::string path = folder_ + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
    setenv("PATH", path.c_str(), 1);
    EXPECT_EXIT(
        {
            set_escape_quits(1);
            open_document(RtString("https://example.invalid/page"));
            std::fprintf(stderr, "still running\n");
            std::_Exit(5);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(read_file(folder_ + "/opened"), "https://example.invalid/page");
}

TEST(Console, ReadsLinesWithoutLineFeedAndEmptyAtEnd) {
    char pattern[] = "/tmp/qnb_console_XXXXXX";
    int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    std::string text = "first line\nsecond\n" + std::string(5000, 'x');
    ASSERT_EQ(write(fd, text.data(), text.size()), ssize_t(text.size()));
    close(fd);
    ASSERT_NE(std::freopen(pattern, "r", stdin), nullptr);
    open_console();
    EXPECT_EQ(read_console_line().str(), "first line");
    EXPECT_EQ(read_console_line().str(), "second");
    EXPECT_EQ(read_console_line().length(), 4095u);  // at most 4095 characters a read
    EXPECT_EQ(read_console_line().length(), 905u);
    EXPECT_EQ(read_console_line().str(), "");
    unlink(pattern);
}

}  // namespace
}  // namespace qnb
