#include "runtime/frame/external_programs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "runtime/frame/pause_events.h"
#include "runtime/os/program_identity.h"
#include "runtime/os/system_folders.h"
#include "support/child_process.h"
#include "support/environment_changes.h"
#include "support/temp_folder.h"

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

#ifdef _WIN32
// Windows has no POSIX shell to write a throwaway program in: the test program itself is the
// started program, run with a filter that selects only the case below.
constexpr const char* kChildReport = "QNB_EXTERNAL_CHILD_REPORT";
constexpr const char* kChildRelease = "QNB_EXTERNAL_CHILD_RELEASE";
constexpr const char* kChildFilter = "--gtest_filter=ExternalProgramChild.WritesItsArgumentsOnceReleased";

// Waits for a file to appear, with a limit so that a fault fails its test instead of stalling.
bool wait_for_file(const std::string& path) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(path)) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Started by the ScratchFolder tests (skipped in an ordinary run): waits for the release file
// when one is named, then writes the arguments after the filter, joined by '|'. The report is
// renamed into place, so once it is there the child holds nothing open in the scratch folder.
TEST(ExternalProgramChild, WritesItsArgumentsOnceReleased) {
    const char* report = std::getenv(kChildReport);
    if (report == nullptr) GTEST_SKIP() << "runs as the program started by the ScratchFolder tests";
    if (const char* release = std::getenv(kChildRelease)) wait_for_file(release);
    const std::vector<std::string>& arguments = os::program_arguments();
    std::string joined;
    for (size_t i = 2; i < arguments.size(); ++i) joined += (i > 2 ? "|" : "") + arguments[i];
    const std::string part = std::string(report) + ".part";
    std::ofstream(part, std::ios::binary) << joined;
    std::filesystem::rename(part, report);
    std::_Exit(0);
}

// The command line that starts the child, the program's own path quoted.
std::string child_command_line() { return "\"" + os::program_file() + "\" " + kChildFilter; }
#endif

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

#ifdef _WIN32
TEST_F(ScratchFolder, ProgramRunsWithQuotedArguments) {
    // Quotes group words and vanish; an empty pair is an empty argument.
    const std::string report = folder_ + "\\out file.txt";
    qnb::test::set_env(kChildReport, report.c_str());
    RtString command((child_command_line() + " \"two words\" \"\" three").c_str());
    int32_t code = -1;
    ASSERT_EQ(start_program(command, 1, 0, code), 1);
    qnb::test::unset_env(kChildReport);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(read_file(report), "two words||three");
}
#else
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
#endif

TEST_F(ScratchFolder, MissingProgramReturnsZero) {
    for (const char* text : {"qnb-no-such-program-here --flag", "", "   "}) {
        RtString command(text);
        int32_t code = 77;
        EXPECT_EQ(start_program(command, 1, 1, code), 0) << text;
        EXPECT_EQ(code, 0) << text;
    }
}

#ifdef _WIN32
TEST_F(ScratchFolder, UnwaitedProgramReturnsAtOnce) {
    // The child writes its report only once the release file exists, which is made after
    // start_program returns: one that waited would return only when the child had given up
    // waiting and written it.
    const std::string report = folder_ + "\\report.txt";
    const std::string release = folder_ + "\\release";
    qnb::test::set_env(kChildReport, report.c_str());
    qnb::test::set_env(kChildRelease, release.c_str());
    RtString command((child_command_line() + " unwaited").c_str());
    int32_t code = -1;
    EXPECT_EQ(start_program(command, 0, 1, code), 1);
    qnb::test::unset_env(kChildReport);
    qnb::test::unset_env(kChildRelease);
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(std::filesystem::exists(report));
    std::ofstream(release, std::ios::binary) << "go";
    ASSERT_TRUE(wait_for_file(report));  // the program did run, on its own
    EXPECT_EQ(read_file(report), "unwaited");
}
#else
TEST_F(ScratchFolder, UnwaitedProgramReturnsAtOnce) {
    RtString command("sleep 2");
    int32_t code = -1;
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(start_program(command, 0, 1, code), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
    EXPECT_EQ(code, 0);
}
#endif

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

#ifdef _WIN32
// A document type whose "open" command is the child, registered for the test's run only. Windows
// reads the user's classes; Wine reads only the machine's (HKCR), which its prefix lets a test write.
class DocumentHandler {
public:
    DocumentHandler(const std::string& extension, const std::string& open_command) : extension_(extension) {
        for (const std::string& classes : kClassRoots) {
            const bool type = reg({"add", classes + "\\" + extension_, "/ve", "/d", kProgId, "/f"});
            const bool command = reg({"add", classes + "\\" + kProgId + "\\shell\\open\\command", "/ve", "/d",
                                      open_command, "/f"});
            registered_ = registered_ || (type && command);
        }
    }
    ~DocumentHandler() {
        for (const std::string& classes : kClassRoots) {
            reg({"delete", classes + "\\" + extension_, "/f"});
            reg({"delete", classes + "\\" + kProgId, "/f"});
        }
    }
    bool registered() const { return registered_; }

private:
    static inline const std::string kClassRoots[] = {"HKCU\\Software\\Classes", "HKCR"};
    static inline const std::string kProgId = "Quenbit.ExternalProgramsTest";
    static bool reg(std::vector<std::string> arguments) {
        qnb::test::ChildRun run;
        run.args = {"reg"};
        run.args.insert(run.args.end(), arguments.begin(), arguments.end());
        return qnb::test::run_child(run).exit_code == 0;
    }
    std::string extension_;
    bool registered_ = false;
};

// Started by the test below (skipped in an ordinary run): hands the document to the desktop as
// a program that ends on Escape does, which must end there, with code 0.
TEST(ExternalProgramChild, OpensTheDocumentAndEnds) {
    const char* document = std::getenv("QNB_EXTERNAL_CHILD_DOCUMENT");
    if (document == nullptr) GTEST_SKIP() << "runs as the program started by the ScratchFolder tests";
    set_escape_quits(1);
    open_document(RtString(document));
    std::fprintf(stderr, "still running\n");
    std::_Exit(5);
}

TEST_F(ScratchFolder, OpenDocumentWithEscapeQuitsEndsAfterTheDesktopTookIt) {
    // Windows' death tests run the whole test again in the new process, scratch folder and all,
    // so the program that opens the document is started here by hand, into this folder.
    const std::string document = folder_ + "\\page.qnbexttest";
    std::ofstream(document, std::ios::binary) << "page";
    DocumentHandler handler(".qnbexttest", child_command_line() + " \"%1\"");
    ASSERT_TRUE(handler.registered());
    const std::string report = folder_ + "\\opened";
    qnb::test::ChildRun opener;
    opener.args = {os::program_file(), "--gtest_filter=ExternalProgramChild.OpensTheDocumentAndEnds"};
    opener.set_env = {std::string(kChildReport) + "=" + report, "QNB_EXTERNAL_CHILD_DOCUMENT=" + document};
    const qnb::test::ChildResult ended = qnb::test::run_child(opener);
    EXPECT_EQ(ended.exit_code, 0) << ended.err;
    ASSERT_TRUE(std::filesystem::exists(report)) << "the program ended before the handler had the document";
    // The handler was handed this document, by whatever spelling of its path.
    const std::string handed = read_file(report);
    std::error_code error;
    EXPECT_TRUE(std::filesystem::equivalent(handed, document, error)) << handed;
}
#else
TEST_F(ScratchFolder, OpenDocumentWithEscapeQuitsEndsAfterTheDesktopTookIt) {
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
#endif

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
