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
#include "support/environment_changes.h"
#include "support/temp_folder.h"
#include "runtime/os/system_folders.h"

namespace qnb {
namespace {

#ifdef _WIN32
constexpr bool kNoPosixShell = true;
#else
constexpr bool kNoPosixShell = false;
#endif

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
        folder_ = qnb::test::make_temp_folder("qnb_ext_");
        ASSERT_FALSE(folder_.empty());
        qnb::test::set_env(qnb::os::temp_folder_variable(), folder_.c_str());
    }
    void TearDown() override {
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
        EXPECT_FALSE(error) << error.message();
        qnb::test::unset_env(qnb::os::temp_folder_variable());
    }
    std::string folder_;
};

TEST_F(ScratchFolder, WaitedProgramGivesItsExitCode) {
    // The system's command interpreter ends with the code it is told.
    const std::string line = kNoPosixShell ? "cmd /c \"exit 3\"" : "sh -c \"exit 3\"";
    RtString command(line.c_str());
    int32_t code = -1;
    EXPECT_EQ(start_program(command, 1, 1, code), 1);
    EXPECT_EQ(code, 3);
    EXPECT_EQ(command.str(), line);  // the command line survives the call
}

TEST_F(ScratchFolder, ProgramRunsWithQuotedArguments) {
    if (kNoPosixShell) GTEST_SKIP() << "runs POSIX shell programs (sh, sleep, xdg-open)";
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
    if (kNoPosixShell) GTEST_SKIP() << "runs POSIX shell programs (sh, sleep, xdg-open)";
    RtString command("sleep 2");
    int32_t code = -1;
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(start_program(command, 0, 1, code), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
    EXPECT_EQ(code, 0);
}

using StrlenFunction = size_t (*)(const char*);

// The C library by this system's name for it, in upper case for the second declaration.
#ifdef _WIN32
constexpr const char* kCLibrary = "msvcrt.dll";
constexpr const char* kCLibraryUpper = "MSVCRT.DLL";
#else
constexpr const char* kCLibrary = "libc.so.6";
constexpr const char* kCLibraryUpper = "LIBC.SO.6";
#endif

TEST_F(ScratchFolder, DeclarationsBindSystemLibraryEntries) {
    void* strlen_slot = nullptr;
    void* upper_case_slot = nullptr;
    void* missing_entry_slot = reinterpret_cast<void*>(1);
    void* missing_module_slot = reinterpret_cast<void*>(2);
    register_declaration(kCLibrary, "strlen", &strlen_slot);
    register_declaration(kCLibraryUpper, "abs", &upper_case_slot);  // same module, other case
    register_declaration(kCLibrary, "qnb_no_such_entry", &missing_entry_slot);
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
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/ErrorLog.txt"));
}

TEST_F(ScratchFolder, OpenDocumentWithEscapeQuitsEndsAfterTheDesktopTookIt) {
    if (kNoPosixShell) GTEST_SKIP() << "runs POSIX shell programs (sh, sleep, xdg-open)";
    // A stand-in "xdg-open" on PATH records what it was handed.
    std::string tool = folder_ + "/xdg-open";
    {
        std::ofstream script(tool);
        script << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << folder_ << "/opened\"\n";
    }
    chmod(tool.c_str(), 0755);
    std::string path = folder_ + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
    qnb::test::set_env("PATH", path.c_str());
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
    const std::string pattern = qnb::test::make_temp_file("qnb_console_");
    ASSERT_FALSE(pattern.empty());
    std::string text = "first line\nsecond\n" + std::string(5000, 'x');
    std::ofstream(pattern, std::ios::binary) << text;
    ASSERT_NE(std::freopen(pattern.c_str(), "r", stdin), nullptr);
    open_console();
    EXPECT_EQ(read_console_line().str(), "first line");
    EXPECT_EQ(read_console_line().str(), "second");
    EXPECT_EQ(read_console_line().length(), 4095u);  // at most 4095 characters a read
    EXPECT_EQ(read_console_line().length(), 905u);
    EXPECT_EQ(read_console_line().str(), "");
    // Windows keeps a file that standard input still reads from: it stays until the test ends.
    std::error_code still_open;
    std::filesystem::remove(pattern, still_open);
}

}  // namespace
}  // namespace qnb
