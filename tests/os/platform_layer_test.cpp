// The platform layer's clock, paths, processes and libraries against what the system shows
// by other means.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../files/files_test_support.h"
#include "runtime/os/clock.h"
#include "runtime/os/dynamic_library.h"
#include "runtime/os/native_file.h"
#include "runtime/os/native_paths.h"
#include "runtime/os/processes.h"
#include "runtime/os/program_identity.h"
#include "support/browser_platform.h"

namespace {

using qnb::testing_files::ScratchDir;
using qnb::testing_files::write_file;

TEST(Clock, NeverRunsBackAndSleepsNeverEndEarly) {
    int64_t previous = qnb::os::monotonic_ns();
    for (int i = 0; i < 100000; ++i) {
        int64_t now = qnb::os::monotonic_ns();
        ASSERT_GE(now, previous);
        previous = now;
    }
    for (int64_t wait_ns : {0LL, 200000LL, 3000000LL}) {
        int64_t deadline = qnb::os::monotonic_ns() + wait_ns;
        qnb::os::sleep_until_ns(deadline);
        EXPECT_GE(qnb::os::monotonic_ns(), deadline) << wait_ns;
    }
    // A deadline in the past returns at once.
    int64_t before = qnb::os::monotonic_ns();
    qnb::os::sleep_until_ns(before - 1000000000);
    EXPECT_LT(qnb::os::monotonic_ns() - before, 500000000);
}

TEST(NativePaths, ListStatusMakeRemoveAndRename) {
    ScratchDir dir;
    std::vector<std::string> names{"stale"};
    ASSERT_TRUE(qnb::os::folder_entries(dir.path().c_str(), names));
    EXPECT_TRUE(names.empty());  // "." and ".." are not entries, and the list starts empty

    write_file(dir / "a.txt", "12345");
    ASSERT_TRUE(qnb::os::make_folder((dir / "sub").c_str()));
    EXPECT_FALSE(qnb::os::make_folder((dir / "sub").c_str()));  // there already
    EXPECT_FALSE(qnb::os::make_folder((dir / "no/such").c_str()));
    ASSERT_TRUE(qnb::os::folder_entries(dir.path().c_str(), names));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "sub"}));
    EXPECT_FALSE(qnb::os::folder_entries((dir / "a.txt").c_str(), names));
    EXPECT_FALSE(qnb::os::folder_entries((dir / "missing").c_str(), names));

    qnb::os::PathStatus status;
    ASSERT_TRUE(qnb::os::path_status((dir / "a.txt").c_str(), &status));
    EXPECT_FALSE(status.is_folder);
    EXPECT_EQ(status.size, 5);
    // The same time as the C++ library reads it. Its Windows build keeps whole seconds only,
    // so the two agree to within one. The file clock is carried over to the system clock by
    // their distance now (the browser's C++ library has no file_clock::to_sys).
    using std::chrono::system_clock;
    const auto written =
        system_clock::now() + std::chrono::duration_cast<system_clock::duration>(
                                  std::filesystem::last_write_time(dir / "a.txt") - std::chrono::file_clock::now());
    const int64_t written_ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(written.time_since_epoch()).count();
    EXPECT_LT(std::llabs(status.modified_ns - written_ns), 1000000000LL);
    ASSERT_TRUE(qnb::os::path_status((dir / "sub").c_str(), &status));
    EXPECT_TRUE(status.is_folder);
    EXPECT_FALSE(qnb::os::path_status((dir / "missing").c_str(), &status));

    ASSERT_TRUE(qnb::os::rename_file((dir / "a.txt").c_str(), (dir / "b.txt").c_str()));
    EXPECT_TRUE(qnb::os::remove_file((dir / "b.txt").c_str()));
    EXPECT_FALSE(qnb::os::remove_file((dir / "b.txt").c_str()));
}

TEST(NativeFile, PositionedReadsAndWritesAndRefusedOpens) {
    ScratchDir dir;
    qnb::os::NativeFile file;
    ASSERT_TRUE(file.open((dir / "f.bin").c_str(), qnb::os::FileAccess::kReadWriteNew));
    EXPECT_EQ(file.write_at(10, "tail", 4), 4);  // past the end: the gap reads as zeros
    EXPECT_EQ(file.size(), 14);
    char bytes[32] = {};
    EXPECT_EQ(file.read_at(8, bytes, sizeof bytes), 6);
    EXPECT_EQ(std::string(bytes, 6), std::string("\0\0tail", 6));
    EXPECT_EQ(file.read_at(14, bytes, sizeof bytes), 0);
    EXPECT_FALSE(file.is_folder());
    EXPECT_TRUE(file.close());

    EXPECT_FALSE(file.open((dir / "missing").c_str(), qnb::os::FileAccess::kRead));
    // A private temporary file is never written through a link someone placed at its name.
    std::error_code no_links;
    std::filesystem::create_symlink(dir / "elsewhere", dir / "link", no_links);
    if (no_links) GTEST_SKIP() << "this system makes no symbolic links here: " << no_links.message();
    EXPECT_FALSE(file.open((dir / "link").c_str(), qnb::os::FileAccess::kWriteNewPrivate));
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
}

TEST(Processes, ExitCodesSignalsAndProgramsThatDoNotExist) {
#ifdef _WIN32
    GTEST_SKIP() << "uses the POSIX shell and signals (ChildProgram.ExitCodesAndArgumentsArrive covers Windows)";
#endif
    if (qnb::test::on_browser_platform()) GTEST_SKIP() << "a page starts no programs (its refusal: browser_platform_test)";
    struct Case {
        std::vector<std::string> words;
        int exit_code;
    };
    const Case cases[] = {
        {{"sh", "-c", "exit 0"}, 0},
        {{"sh", "-c", "exit 7"}, 7},
        {{"sh", "-c", "kill -9 $$"}, 128 + 9},
        {{"true", "with \"quotes\" and spaces"}, 0},
    };
    for (const Case& c : cases) {
        qnb::os::ProcessId process = qnb::os::start_process(c.words);
        ASSERT_GT(process, 0) << c.words.back();
        EXPECT_EQ(qnb::os::wait_for_process(process), c.exit_code) << c.words.back();
    }
    // No shell stands between: a program that does not exist is not started.
    EXPECT_EQ(qnb::os::start_process({"qnb-no-such-program-anywhere"}), 0);
    EXPECT_EQ(qnb::os::start_process({}), 0);

    qnb::os::ProcessId sleeper = qnb::os::start_process({"sleep", "0.2"});
    ASSERT_GT(sleeper, 0);
    EXPECT_FALSE(qnb::os::process_finished(sleeper));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!qnb::os::process_finished(sleeper) && std::chrono::steady_clock::now() < deadline) {
        qnb::os::sleep_until_ns(qnb::os::monotonic_ns() + 10000000);
    }
    EXPECT_LT(std::chrono::steady_clock::now(), deadline);
}

// A library with the C functions, and one every program has loaded, by this system's names.
#ifdef _WIN32
constexpr const char* kMathLibrary = "msvcrt.dll";
constexpr const char* kAlwaysLoaded = "kernel32.dll";
constexpr const char* kMissingLibrary = "qnb-no-such-library.dll";
#else
constexpr const char* kMathLibrary = "libm.so.6";
constexpr const char* kAlwaysLoaded = "libc.so.6";
constexpr const char* kMissingLibrary = "libqnb-no-such-library.so";
#endif

TEST(DynamicLibrary, OpenFindCloseAndAskWhatIsLoaded) {
    if (qnb::test::on_browser_platform()) GTEST_SKIP() << "a page loads no libraries (its refusal: browser_platform_test)";
    qnb::os::Library math = qnb::os::open_library(kMathLibrary);
    ASSERT_NE(math, nullptr);
    auto cosine = reinterpret_cast<double (*)(double)>(qnb::os::library_symbol(math, "cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(qnb::os::library_symbol(math, "qnb_no_such_symbol"), nullptr);
    qnb::os::close_library(math);

    EXPECT_EQ(qnb::os::open_library(kMissingLibrary), nullptr);
    // The system's base library is loaded in every program; a library nobody loaded is not
    // loaded by asking.
    qnb::os::Library c = qnb::os::loaded_library(kAlwaysLoaded);
    EXPECT_NE(c, nullptr);
    qnb::os::close_library(c);
    EXPECT_EQ(qnb::os::loaded_library(kMissingLibrary), nullptr);
}

TEST(ProgramIdentity, TheProgramsOwnFileAndArguments) {
    const std::string& path = qnb::os::program_file();
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(std::filesystem::path(path).is_absolute()) << path;
    EXPECT_EQ(std::filesystem::path(path).stem(), "test_os");
    if (qnb::test::on_browser_platform()) {
        // A page's program is named in its root folder, and main alone is given its arguments.
        EXPECT_EQ(std::filesystem::path(path).parent_path(), "/");
        EXPECT_TRUE(qnb::os::program_arguments().empty());
        return;
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
#ifdef __linux__
    // Linux shows the running program as a file: it is the same file.
    EXPECT_TRUE(std::filesystem::equivalent(path, "/proc/self/exe"));
#endif
    const std::vector<std::string>& arguments = qnb::os::program_arguments();
    ASSERT_FALSE(arguments.empty());
    EXPECT_EQ(std::filesystem::path(arguments[0]).filename(), std::filesystem::path(path).filename());
}

}  // namespace
