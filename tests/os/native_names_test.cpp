// What differs most between systems under the same calls: names beyond ASCII, a file replaced
// while someone reads it, backslashes between names, and a child program's exit code and
// arguments. Each case holds on every system the runtime is built for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../files/files_test_support.h"
#include "runtime/files/file_channels.h"
#include "runtime/files/file_system.h"
#include "runtime/files/ini_store.h"
#include "runtime/os/environment.h"
#include "runtime/os/native_file.h"
#include "runtime/os/native_paths.h"
#include "runtime/os/processes.h"
#include "runtime/os/program_identity.h"
#include "runtime/os/replacing_file.h"
#include "support/browser_platform.h"
#include "support/wine_detection.h"

namespace {

using qnb::testing_files::ScratchDir;

// The bytes of a whole file read through the layer; "<unreadable>" when it cannot be opened.
std::string read_native(const std::string& path) {
    qnb::os::NativeFile file;
    if (!file.open(path.c_str(), qnb::os::FileAccess::kRead)) return "<unreadable>";
    std::string bytes(size_t(file.size()), '\0');
    int64_t got = file.read_at(0, bytes.data(), bytes.size());
    bytes.resize(got < 0 ? 0 : size_t(got));
    return bytes;
}

bool write_native(const std::string& path, const std::string& bytes) {
    qnb::os::NativeFile file;
    return file.open(path.c_str(), qnb::os::FileAccess::kWriteNew) && file.write_all(bytes.data(), bytes.size()) &&
           file.close();
}

// UTF-8 names from several scripts; the system must store them as the letters they are, so
// the name listed is the name written.
TEST(NativeNames, NamesBeyondAsciiAreWrittenReadListedStatedAndReplaced) {
    const char* const names[] = {
        "Gr\xC3\xB6\xC3\x9F\x65.ini",                        // German: o with diaeresis, sharp s
        "\xD0\xBD\xD0\xB0\xD1\x81\xD1\x82\xD1\x80\xD0\xBE\xD0\xB9\xD0\xBA\xD0\xB8.txt",  // Cyrillic
        "\xE6\x97\xA5\xE6\x9C\xAC.dat",                       // Japanese
        "caf\xC3\xA9 \xF0\x9F\x8E\xB5.bin",                   // a space and a character beyond 16 bits
    };
    ScratchDir dir;
    std::vector<std::string> expected;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::string path = dir / name;
        const std::string bytes = std::string("first\r\n\x1A\0binary", 15) + name;
        ASSERT_TRUE(write_native(path, bytes));
        // Bytes come back exactly: no text mode turns "\r\n" or 0x1A into anything else.
        EXPECT_EQ(read_native(path), bytes);
        qnb::os::PathStatus status;
        ASSERT_TRUE(qnb::os::path_status(path.c_str(), &status));
        EXPECT_EQ(status.size, int64_t(bytes.size()));
        EXPECT_FALSE(status.is_folder);

        const std::string replaced = std::string("replaced ") + name;
        ASSERT_TRUE(qnb::os::replace_file(path, replaced.data(), replaced.size(),
                                          qnb::os::Durability::kFlushedToDisk));
        EXPECT_EQ(read_native(path), replaced);
        expected.push_back(name);
    }
    // A folder with such a name holds files like any other.
    const std::string folder = dir / "\xC3\x86sir";
    ASSERT_TRUE(qnb::os::make_folder(folder.c_str()));
    ASSERT_TRUE(write_native(folder + "/inner.txt", "in"));
    EXPECT_EQ(read_native(folder + "/inner.txt"), "in");
    expected.push_back("\xC3\x86sir");

    std::vector<std::string> listed;
    ASSERT_TRUE(qnb::os::folder_entries(dir.path().c_str(), listed));
    std::sort(listed.begin(), listed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);  // and no temporary file of the replaces was left

    const std::string renamed = dir / "\xC3\xA9t\xC3\xA9.ini";
    ASSERT_TRUE(qnb::os::rename_file((dir / names[0]).c_str(), renamed.c_str()));
    EXPECT_EQ(read_native(renamed), std::string("replaced ") + names[0]);
    EXPECT_TRUE(qnb::os::remove_file(renamed.c_str()));
    qnb::os::PathStatus gone;
    EXPECT_FALSE(qnb::os::path_status(renamed.c_str(), &gone));
}

// A settings file is written back while a file channel of the program still reads it: the
// reader keeps the bytes it opened, the file on the disk has the new ones, and no temporary
// file stays behind.
TEST(NativeNames, ASettingsFileIsRewrittenWhileAChannelReadsIt) {
    ScratchDir dir;
    const std::string path = dir / "settings.ini";
    qnb::testing_files::write_file(path, "[Video]\r\nwidth=640\r\nheight=480\r\n");
    ASSERT_EQ(qnb::open_file(0, qnb::RtString(path), 1), 1);
    EXPECT_EQ(qnb::read_line(0), "[Video]");

    // The layer's replace itself, the reader still open.
    const std::string replaced = "[Video]\r\nwidth=1280\r\n";
    const bool done = qnb::os::replace_file(path, replaced.data(), replaced.size(), qnb::os::Durability::kFlushedToDisk);
    if (!done && qnb::test::running_under_wine()) {
        // Wine refuses to rename over a file another handle holds open (Windows allows it with
        // its newer rename). Refused, the replace must still lose nothing: the old file whole,
        // no temporary left, the reader undisturbed, and the same replace works once it closes.
        EXPECT_EQ(qnb::testing_files::read_file(path), "[Video]\r\nwidth=640\r\nheight=480\r\n");
        std::vector<std::string> names;
        ASSERT_TRUE(qnb::os::folder_entries(dir.path().c_str(), names));
        EXPECT_EQ(names, std::vector<std::string>{"settings.ini"});
        EXPECT_EQ(qnb::read_line(0), "width=640");
        qnb::close_file(0);
        ASSERT_TRUE(qnb::os::replace_file(path, replaced.data(), replaced.size(), qnb::os::Durability::kFlushedToDisk));
        EXPECT_EQ(qnb::testing_files::read_file(path), replaced);
        return;
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(qnb::testing_files::read_file(path), replaced);
    // The same again through the settings store's write-back.
    qnb::ini_open(qnb::RtString(path));
    qnb::ini_put("Video", "width", "2560");
    qnb::ini_write_back();
    qnb::ini_open("");
    const std::string last = "[Video]\r\nwidth=2560\r\n";

    EXPECT_EQ(qnb::read_line(0), "width=640");
    EXPECT_EQ(qnb::read_line(0), "height=480");
    qnb::close_file(0);
    EXPECT_EQ(qnb::testing_files::read_file(path), last);
    std::vector<std::string> names;
    ASSERT_TRUE(qnb::os::folder_entries(dir.path().c_str(), names));
    EXPECT_EQ(names, std::vector<std::string>{"settings.ini"});
}

// Programs written for Windows name files with backslashes; the file commands take them on
// every system.
TEST(NativeNames, TheFileCommandsTakeBackslashesBetweenNames) {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "Media/Sub");
    qnb::testing_files::write_file(dir / "Media/Sub/track.txt", "line one\r\nline two\r\n");
    std::string base = dir.path();
    std::replace(base.begin(), base.end(), '/', '\\');
    const qnb::RtString file((base + "\\Media\\Sub\\track.txt").c_str());
    const qnb::RtString folder((base + "\\Media\\Sub").c_str());

    EXPECT_EQ(qnb::file_exists(file), 1);
    EXPECT_EQ(qnb::directory_exists(folder), 1);
    EXPECT_EQ(qnb::file_size(file), 20);
    ASSERT_EQ(qnb::open_file(1, file, 1), 1);
    EXPECT_EQ(qnb::read_line(1), "line one");
    qnb::close_file(1);

    const qnb::RtString copy((base + "\\Media\\copy.txt").c_str());
    EXPECT_EQ(qnb::copy_file(file, copy), 1);
    EXPECT_EQ(qnb::testing_files::read_file(dir / "Media/copy.txt"), "line one\r\nline two\r\n");
    EXPECT_EQ(qnb::create_directory(qnb::RtString((base + "\\Media\\New").c_str())), 1);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "Media/New"));
    EXPECT_EQ(qnb::delete_file(copy), 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "Media/copy.txt"));

    // A relative name with backslashes, from the current folder.
    const qnb::RtString before = qnb::current_directory();
    ASSERT_EQ(qnb::set_current_directory(qnb::RtString(dir.path())), 1);
    EXPECT_EQ(qnb::file_exists("Media\\Sub\\track.txt"), 1);
    EXPECT_EQ(qnb::file_exists("Media\\Sub\\missing.txt"), 0);
    ASSERT_EQ(qnb::set_current_directory(before), 1);
}

// Run as a child by the test below (skipped in an ordinary run): writes the arguments it was
// started with, after the filter, one per line, then ends with the code it was asked for.
TEST(ChildProgram, ReportsItsArgumentsAndEndsWithTheAskedCode) {
    const char* code = std::getenv("QNB_CHILD_EXIT_CODE");
    const char* report = std::getenv("QNB_CHILD_REPORT");
    if (code == nullptr || report == nullptr) GTEST_SKIP() << "runs as the child of ExitCodesAndArgumentsArrive";
    const std::vector<std::string>& arguments = qnb::os::program_arguments();
    std::string lines;
    for (size_t i = 2; i < arguments.size(); ++i) lines += arguments[i] + "\n";
    qnb::testing_files::write_file(report, lines);
    std::_Exit(std::atoi(code));
}

TEST(ChildProgram, ExitCodesAndArgumentsArrive) {
    if (qnb::test::on_browser_platform()) GTEST_SKIP() << "a page starts no programs (its refusal: browser_platform_test)";
    struct Case {
        int exit_code;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {0, {}},
        {7, {"plain"}},
        {3, {"two words", ""}},                                       // a space, an empty argument
        {255, {"say \"hi\"", "back\\slash\\", "tail\\\\\"quote"}},    // quotes and backslashes
        {42, {"caf\xC3\xA9", "-x=\xE6\x97\xA5"}},                     // beyond ASCII
    };
    ScratchDir dir;
    const std::string report = dir / "report.txt";
    qnb::os::set_environment_variable("QNB_CHILD_REPORT", report.c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exit_code);
        qnb::os::set_environment_variable("QNB_CHILD_EXIT_CODE", std::to_string(c.exit_code).c_str());
        std::vector<std::string> words = {qnb::os::program_file(),
                                          "--gtest_filter=ChildProgram.ReportsItsArgumentsAndEndsWithTheAskedCode"};
        words.insert(words.end(), c.arguments.begin(), c.arguments.end());
        const qnb::os::ProcessId child = qnb::os::start_process(words);
        ASSERT_GT(child, 0);
        EXPECT_EQ(qnb::os::wait_for_process(child), c.exit_code);
        std::string expected;
        for (const std::string& argument : c.arguments) expected += argument + "\n";
        EXPECT_EQ(qnb::testing_files::read_file(report), expected);
        std::filesystem::remove(report);
    }
    qnb::os::remove_environment_variable("QNB_CHILD_EXIT_CODE");
    qnb::os::remove_environment_variable("QNB_CHILD_REPORT");
}

}  // namespace
