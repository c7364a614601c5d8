// Whole-file and directory operations and the name helpers.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "files_test_support.h"
#include "runtime/core/last_error.h"
#include "runtime/files/file_system.h"
#include "runtime/files/memory_file.h"

namespace qnb {
namespace {

using testing_files::read_file;
using testing_files::ScratchDir;
using testing_files::write_file;

// Checks the name helpers (wildcard matching, case-blind comparison, slash rewriting) and the
// whole-file, directory, current-folder and memory-file-name calls of the file layer. The calls
// report success as the int 1 and failure as 0 rather than bool, and a failed query can leave its
// reason in last_error, which the tests clear before reading it. File tests work inside a
// ScratchDir, so every file they make lives in a fresh temporary folder that is removed when the
// test ends. The current-folder test restores the folder it found, so later tests still resolve
// relative names as before.
TEST(FileSystem, MatchWildcard) {
    struct Case {
        const char* pattern;
        const char* name;
        int32_t expected;
    } cases[] = {
        {"*.jpg", "A.JPG", 1},     {"*.jpg", "a.jpeg", 0},  {"a?c", "abc", 1},
        {"a?c", "a.c", 0},         {"*.*", "noextension", 1}, {"*.*", "", 1},
        {"*", "", 1},              {"", "", 1},             {"", "a", 0},
        {"a**b", "aXYZb", 1},      {"a*", "abc", 1},        {"*c", "abc", 1},
        {"*c", "abcd", 0},         {"a*b*c", "axxbyyc", 1}, {"a*b*c", "axxbyy", 0},
        {"?", "", 0},              {"??", "ab", 1},         {"??", "abc", 0},
        {"*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 0},  // no blow-up on backtracking
        {"TRACK*.MP3", "track01.mp3", 1},
        {"*.?", "a.b", 1},
    };
    // Each case pairs a pattern with a name; '*' matches any run including an empty one, '?'
    // exactly one character, and case is ignored, as "*.jpg" against "A.JPG" shows.
    for (const auto& c : cases) {
        // The trace labels a failing expectation with its pattern and name, since the loop reports
        // all cases from the same line.
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.name);
        EXPECT_EQ(match_wildcard(c.pattern, c.name), c.expected);
    }
}

// Like strcmp but blind to case: the sign gives the order, and a name that is a prefix of another
// sorts first, so "ab" comes before "abc".
TEST(FileSystem, CompareNamesIgnoresCase) {
    EXPECT_EQ(compare_names("ABC", "abc"), 0);
    EXPECT_LT(compare_names("abc", "ABD"), 0);
    EXPECT_GT(compare_names("b", "A"), 0);
    EXPECT_LT(compare_names("ab", "abc"), 0);
    EXPECT_GT(compare_names("abc", "AB"), 0);
}

TEST(FileSystem, ForwardSlashesInPlace) {
    RtString path("C:\\games\\Media/01.jpg");
    // The result is the string's length, not the number of backslashes replaced: the rewritten
    // path has 21 characters, of which only two were rewritten.
    EXPECT_EQ(to_forward_slashes(path), 21);
    EXPECT_EQ(path, "C:/games/Media/01.jpg");
    RtString empty;
    EXPECT_EQ(to_forward_slashes(empty), 0);
}

TEST(FileSystem, WholeFileOperations) {
    ScratchDir dir;
    std::string file = dir / "a.bin";
    // The sixth byte is a zero, so the size check below proves that an embedded zero is counted
    // rather than ending the file.
    write_file(file, std::string("12345\0", 6));
    EXPECT_EQ(file_exists(RtString(file)), 1);
    EXPECT_EQ(file_exists(RtString(dir.path())), 0);
    EXPECT_EQ(directory_exists(RtString(dir.path())), 1);
    EXPECT_EQ(directory_exists(RtString(file)), 0);
    EXPECT_EQ(file_size(RtString(file)), 6);

    // Cleared first so the code read after the missing-file query can only have come from that
    // query.
    clear_last_error();
    EXPECT_EQ(file_size(RtString(dir / "missing")), 0);
    EXPECT_EQ(last_error().code, uint32_t(kErrNoSuchFile));
    static const char block[16] = "sixteen bytes..";
    // A memory file's size comes from the size field of its name, so no disk access is involved.
    EXPECT_EQ(file_size(memory_file_name(block, 16)), 16);

    // Copies from disk and from memory; copying onto itself keeps the bytes.
    EXPECT_EQ(copy_file(RtString(file), RtString(dir / "b.bin")), 1);
    EXPECT_EQ(read_file(dir / "b.bin"), read_file(file));
    EXPECT_EQ(copy_file(memory_file_name(block, 16), RtString(dir / "b.bin")), 1);
    EXPECT_EQ(read_file(dir / "b.bin"), std::string(block, 16));
    // Copying a file onto itself reports success and must not truncate it before reading.
    EXPECT_EQ(copy_file(RtString(file), RtString(file)), 1);
    EXPECT_EQ(read_file(file), std::string("12345\0", 6));
    EXPECT_EQ(copy_file(RtString(dir / "missing"), RtString(dir / "c.bin")), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "c.bin"));
    // A memory name is a source only; writing to one fails.
    EXPECT_EQ(copy_file(RtString(file), memory_file_name(block, 16)), 0);

    EXPECT_EQ(create_directory(RtString(dir / "sub")), 1);
    // Creating a folder that already exists counts as failure, as does deleting a file that is
    // already gone.
    EXPECT_EQ(create_directory(RtString(dir / "sub")), 0);
    EXPECT_EQ(delete_file(RtString(dir / "b.bin")), 1);
    EXPECT_EQ(delete_file(RtString(dir / "b.bin")), 0);
}

TEST(FileSystem, CurrentDirectory) {
    ScratchDir dir;
    RtString before = current_directory();
    EXPECT_EQ(before[before.length() - 1], '/');
    std::string back = dir.path();
    // Backslashes show that set_current_directory accepts either separator.
    for (char& c : back) {
        if (c == '/') c = '\\';
    }
    ASSERT_EQ(set_current_directory(RtString(back)), 1);
    // The folder read back uses forward slashes, ends with '/', and is compared with the canonical
    // form, which resolves any links in the temporary path.
    EXPECT_EQ(current_directory().str(), std::filesystem::canonical(dir.path()).generic_string() + "/");
    EXPECT_EQ(set_current_directory(RtString(dir / "missing")), 0);
    EXPECT_EQ(set_current_directory(before), 1);
}

TEST(FileSystem, MemoryFileNames) {
    // The address is only formatted and parsed, never read through.
    const char* block = reinterpret_cast<const char*>(0x1234);
    // Address and size are written as hexadecimal, right-aligned in eight columns padded with
    // spaces, so a size of 16 appears as "10".
    EXPECT_EQ(memory_file_name(block, 16), "mem://    1234.      10");
    const uint8_t* data = nullptr;
    size_t size = 0;
    // The fixed-position form of 32-bit values reads the same.
    ASSERT_TRUE(parse_memory_file_name("mem://    1234.      10", &data, &size));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(data), 0x1234u);
    EXPECT_EQ(size, 16u);
    // A 64-bit address takes more than eight digits; where addresses have 32 bits (the
    // browser) it names no memory of this program.
    if constexpr (sizeof(uintptr_t) >= 8) {
        ASSERT_TRUE(parse_memory_file_name("mem://7ffe12345678.ABC", &data, &size));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(data), uintptr_t(0x7ffe12345678ull));
        EXPECT_EQ(size, 0xABCu);
    } else {
        EXPECT_FALSE(parse_memory_file_name("mem://7ffe12345678.ABC", &data, &size));
    }
    // Rejected in turn: no fields, no size, no address, a non-hex digit, address zero, an empty
    // size, more digits than any address holds, an upper-case scheme and an ordinary name.
    for (const char* bad : {"mem://", "mem://1234", "mem://.10", "mem://12x4.10", "mem://0.10", "mem://1.",
                            "mem://11111111111111111.1", "MEM://1.1", "file.txt"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parse_memory_file_name(bad, &data, &size));
    }
}

}  // namespace
}  // namespace qnb
