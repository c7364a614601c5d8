// File channels over disk files and memory blocks: typed reads and writes, lines, seeking
// and the failures that end the program.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files_test_support.h"
#include "runtime/core/last_error.h"
#include "runtime/files/file_channels.h"
#include "runtime/files/memory_file.h"
#include "support/exit_checks.h"

namespace qnb {
namespace {

using testing_files::read_file;
using testing_files::ScratchDir;
using testing_files::write_file;

// Channels are global to the runtime, so TearDown closes them all. Otherwise a channel left open
// by one test would make the same number busy in the next; ScratchDir holds each test's files.
class FileChannels : public ::testing::Test {
protected:
    void TearDown() override { close_all_files(); }
    ScratchDir dir;
};

TEST_F(FileChannels, TypedValuesRoundTripLittleEndian) {
    std::string path = dir / "values.bin";
    // Mode 0 opens for writing, 1 for reading and -1 for appending; a return of 1 means success.
    ASSERT_EQ(open_file(0, RtString(path), 0), 1);
    write_int8(0, -2);
    write_uint8(0, 250);
    write_int16(0, -30000);
    write_uint16(0, 65000);
    write_int32(0, -123456789);
    write_uint32(0, 0xFEDCBA98u);
    write_float32(0, 1.5);
    write_float64(0, -2.25e100);
    write_bytes(0, RtString("a\0b", 3));
    write_bytes(0, RtString());
    write_line(0, "line");
    close_file(0);

    std::string bytes = read_file(path);
    // Each typed value takes its width, float32 4 and float64 8. The three bytes include the zero,
    // the empty write adds nothing, and the line adds "\r\n", making 6.
    ASSERT_EQ(bytes.size(), 1u + 1 + 2 + 2 + 4 + 4 + 4 + 8 + 3 + 6);
    // bytes[2] is the first byte of the int16, after the two one-byte values.
    EXPECT_EQ(uint8_t(bytes[2]), 0xD0);  // -30000 = 0x8AD0, low byte first
    EXPECT_EQ(bytes.substr(bytes.size() - 6), "line\r\n");

    ASSERT_EQ(open_file(3, RtString(path), 1), 1);
    EXPECT_EQ(read_int8(3), -2);
    EXPECT_EQ(read_uint8(3), 250);
    EXPECT_EQ(read_int16(3), -30000);
    EXPECT_EQ(read_uint16(3), 65000);
    EXPECT_EQ(read_int32(3), -123456789);
    EXPECT_EQ(read_uint32(3), 0xFEDCBA98u);
    // 1.5 is exact in float32, so the value survives the narrower width unchanged.
    EXPECT_EQ(read_float32(3), 1.5);
    EXPECT_EQ(read_float64(3), -2.25e100);
    RtString three = read_bytes(3, 3);
    EXPECT_EQ(three.length(), 3u);
    EXPECT_EQ(std::memcmp(three.c_str(), "a\0b", 3), 0);
    EXPECT_EQ(read_bytes(3, 0).length(), 0u);
    // A zero or negative count reads nothing and leaves the position where it was, so the line
    // that follows is still found.
    EXPECT_EQ(read_bytes(3, -5).length(), 0u);
    EXPECT_EQ(read_line(3), "line");
    EXPECT_EQ(end_of_file(3), 1);
}

TEST_F(FileChannels, WriteModeEmptiesAndAppendModeAddsAtTheEnd) {
    std::string path = dir / "data.txt";
    write_file(path, "old contents");
    ASSERT_EQ(open_file(1, RtString(path), 0), 1);
    // Write mode empties the old contents, so the channel is at its end at once.
    EXPECT_EQ(end_of_file(1), 1);
    write_bytes(1, "new");
    close_file(1);
    EXPECT_EQ(read_file(path), "new");

    // Append mode opens at the end, so the position is the length of "new", 3.
    ASSERT_EQ(open_file(1, RtString(path), -1), 1);
    EXPECT_EQ(file_position(1), 3);
    write_bytes(1, "+more");
    close_file(1);
    EXPECT_EQ(read_file(path), "new+more");

    // Appending creates a missing file.
    std::string fresh = dir / "fresh.txt";
    ASSERT_EQ(open_file(1, RtString(fresh), -1), 1);
    write_line(1, "x");
    close_file(1);
    EXPECT_EQ(read_file(fresh), "x\r\n");
}

TEST_F(FileChannels, ReadLineSplitsLinesAndDropsCarriageReturns) {
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::string> lines;
    };
    // The line limit is 1023 bytes. A longer line comes back in pieces, and a line of exactly 1023
    // bytes is returned before its newline is read, so that newline then yields an extra empty
    // line.
    const Case cases[] = {
        {"empty file is at its end at once", "", {}},
        {"crlf then unterminated", "ab\r\ncd", {"ab", "cd"}},
        {"empty lines", "\n\r\n\n", {"", "", ""}},
        {"lone carriage return kept inside", "a\rb\nc\r", {"a\rb", "c\r"}},
        {"zero byte inside a line", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
        {"line longer than the limit is split", std::string(1023, 'x') + "yz\n", {std::string(1023, 'x'), "yz"}},
        {"line of exactly the limit", std::string(1023, 'q') + "\nnext\n", {std::string(1023, 'q'), "", "next"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir / "lines.txt";
        write_file(path, c.content);
        // The same lines from a disk file and from a memory block.
        RtString mem = memory_file_name(c.content.data(), c.content.size());
        for (RtString name : {RtString(path), mem}) {
            ASSERT_EQ(open_file(2, name, 1), 1);
            std::vector<std::string> got;
            while (end_of_file(2) == 0) got.push_back(read_line(2).str());
            EXPECT_EQ(got, c.lines);
        }
    }
}

TEST_F(FileChannels, LinesAcrossTheDiskCacheBoundary) {
    // Lines of varying length cross the 64 KiB read cache many times.
    std::string content;
    std::vector<std::string> expected;
    // Line lengths cycle through 0 to 36, plus the number, and every third line ends in "\r\n".
    // Over 20000 lines this puts line ends and CRLF pairs on both sides of many cache refills.
    for (int i = 0; i < 20000; ++i) {
        std::string line(size_t(i % 37), char('a' + i % 26));
        line += std::to_string(i);
        expected.push_back(line);
        content += line + (i % 3 == 0 ? "\r\n" : "\n");
    }
    std::string path = dir / "many.txt";
    write_file(path, content);
    ASSERT_EQ(open_file(4, RtString(path), 1), 1);
    std::vector<std::string> got;
    while (end_of_file(4) == 0) got.push_back(read_line(4).str());
    EXPECT_EQ(got, expected);
    // After the last line the position equals the full size, so every line end, CRLF included, was
    // consumed.
    EXPECT_EQ(file_position(4), int64_t(content.size()));
}

TEST_F(FileChannels, SeekMovesTheReadPosition) {
    std::string path = dir / "seek.bin";
    write_file(path, "0123456789");
    const char* mem_text = "0123456789";
    for (RtString name : {RtString(path), memory_file_name(mem_text, 10)}) {
        ASSERT_EQ(open_file(5, name, 1), 1);
        // Origin 2 counts from the end, giving 10 - 4 = 6. After reading '6' the position is 7,
        // and origin 1 then moves back 3 to 4.
        seek_file(5, -4, 2);
        EXPECT_EQ(file_position(5), 6);
        EXPECT_EQ(read_uint8(5), '6');
        seek_file(5, -3, 1);
        EXPECT_EQ(read_uint8(5), '4');
        seek_file(5, 2, 0);
        EXPECT_EQ(read_uint8(5), '2');
        seek_file(5, 9, 7);  // any other origin counts from the start
        EXPECT_EQ(read_uint8(5), '9');
        // After reading '9' the position is 10, the end of both files.
        EXPECT_EQ(end_of_file(5), 1);
        // Seeking before the start stops at position 0.
        seek_file(5, -100, 0);
        EXPECT_EQ(file_position(5), 0);
    }
}

TEST_F(FileChannels, SeekAndRewriteInsideAFileBeingWritten) {
    std::string path = dir / "patch.bin";
    ASSERT_EQ(open_file(0, RtString(path), 0), 1);
    write_int32(0, 0);
    write_bytes(0, "payload");
    seek_file(0, 0, 0);
    write_int32(0, 7);
    seek_file(0, 0, 2);
    // The 4-byte int32 plus the 7 bytes of "payload" put the end at 11.
    EXPECT_EQ(file_position(0), 11);
    write_bytes(0, "!");
    // A write-mode channel reads back what it wrote.
    seek_file(0, 0, 0);
    EXPECT_EQ(read_int32(0), 7);
    close_file(0);
    EXPECT_EQ(read_file(path), std::string("\x07\0\0\0payload!", 12));
}

TEST_F(FileChannels, MemoryFileReadsExactlyItsBlock) {
    unsigned char block[20];
    for (int i = 0; i < 20; ++i) block[i] = uint8_t(i + 1);
    // Name only the middle 16 bytes: neither neighbour may leak in.
    ASSERT_EQ(open_file(6, memory_file_name(block + 2, 16), 1), 1);
    RtString all = read_bytes(6, 16);
    EXPECT_EQ(std::memcmp(all.c_str(), block + 2, 16), 0);
    EXPECT_EQ(end_of_file(6), 1);
}

TEST_F(FileChannels, MemoryFileShortValueThenEndThenFailure) {
    const unsigned char three[3] = {0x11, 0x22, 0x33};
    ASSERT_EQ(open_file(0, memory_file_name(three, 3), 1), 1);
    // Little-endian with the missing fourth byte taken as zero: 0x11, 0x22, 0x33 give 0x00332211,
    // and the position stops at 3.
    EXPECT_EQ(read_int32(0), 0x332211);
    EXPECT_EQ(file_position(0), 3);
    // The first read at the end returns 0; only the next one ends the program.
    EXPECT_EQ(read_int32(0), 0);
    QNB_EXPECT_EXIT(read_int32(0), ::testing::ExitedWithCode(0), "");
}

// Failed opens return 0 and set the last error rather than ending the program. Bad names and modes
// give kErrNoSuchFile; channel numbers outside 0..7 give kErrOutOfMemory.
TEST_F(FileChannels, OpenFailuresReturnZeroWithLastError) {
    const char block[4] = {1, 2, 3, 4};
    RtString mem = memory_file_name(block, 4);
    struct Case {
        const char* what;
        int32_t channel;
        RtString name;
        int32_t mode;
        uint32_t error;
    } cases[] = {
        {"missing file", 0, RtString(dir / "missing.txt"), 1, kErrNoSuchFile},
        {"empty name", 0, "", 1, kErrNoSuchFile},
        {"directory", 0, RtString(dir.path()), 1, kErrNoSuchFile},
        {"write to memory file", 0, mem, 0, kErrNoSuchFile},
        {"append to memory file", 0, mem, -1, kErrNoSuchFile},
        {"write into missing folder", 0, RtString(dir / "no/such.txt"), 0, kErrNoSuchFile},
        {"channel 8", 8, RtString(dir / "x"), 0, kErrOutOfMemory},
        {"negative channel", -1, RtString(dir / "x"), 0, kErrOutOfMemory},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Setting 99 first shows that each open overwrites the last error.
        set_last_error(99);
        EXPECT_EQ(open_file(c.channel, c.name, c.mode), 0);
        EXPECT_EQ(last_error().code, c.error);
    }
    // A success clears the last error.
    set_last_error(99);
    // Channel 7 is the highest accepted channel, and a successful open sets the last error to 0.
    EXPECT_EQ(open_file(7, mem, 1), 1);
    EXPECT_EQ(last_error().code, 0u);
}

// Backslashes in the name are treated as folder separators, so the converted path opens the same
// file.
TEST_F(FileChannels, BackslashPathsReachTheSameFile) {
    std::string path = dir / "slashes.txt";
    write_file(path, "ok\n");
    std::string back = path;
    for (char& c : back) {
        if (c == '/') c = '\\';
    }
    ASSERT_EQ(open_file(0, RtString(back), 1), 1);
    EXPECT_EQ(read_line(0), "ok");
}

// Reports the last error at exit, so a death test can see which code ended the program.
void report_error_at_exit() {
    // The handler prints the last error to stderr as the program ends, where the death test's
    // message pattern can match it.
    std::atexit([] { std::fprintf(stderr, "last error %u\n", last_error().code); });
}

// Each of these ends the program through end_program with its last error.
TEST_F(FileChannels, FatalFailuresEndTheProgramWithTheirCode) {
    // "ab\r\ncd" is 6 bytes long and holds two lines, the second one unterminated.
    std::string path = dir / "ab.txt";
    write_file(path, "ab\r\ncd");
    static const char block[2] = {1, 2};
    RtString mem = memory_file_name(block, 2);
    RtString disk(path);
    auto third_line = [&] {
        open_file(0, disk, 1);
        EXPECT_EQ(read_line(0), "ab");
        EXPECT_EQ(read_line(0), "cd");
        // With both lines read the file is at its end, so a third read_line ends the program.
        read_line(0);
    };
    auto past_disk_end = [&] {
        open_file(2, disk, 1);
        read_bytes(2, 7);  // one byte more than the file holds
    };
    auto write_memory = [&] {
        open_file(2, mem, 1);
        write_int8(2, 1);  // memory channels never write
    };
    auto line_after_memory_end = [&] {
        open_file(2, mem, 1);
        // read_uint16 uses both bytes of the 2-byte block, leaving read_line nothing to read.
        read_uint16(2);
        read_line(2);
    };
    struct Case {
        const char* what;
        std::function<void()> run;
        const char* message;
    } cases[] = {
        {"third line of a two-line file", third_line, "last error 3"},
        {"read past the end of a disk file", past_disk_end, "last error 3"},
        {"write to a memory channel", write_memory, "last error 3"},
        {"line when a memory block is used up", line_after_memory_end, "last error 3"},
        {"two billion bytes of a small file", [&] {
             open_file(3, disk, 1);
             read_bytes(3, 2000000000);
         }, "last error 3"},
        {"read on a closed channel", [] { read_int8(1); }, "last error 3"},
        {"write on a closed channel", [] { write_int8(1, 5); }, "last error 3"},
        {"read on channel 8", [] { read_uint8(8); }, "last error 7"},
        {"position of channel -3", [] { file_position(-3); }, "last error 7"},
        {"seek on channel 100", [] { seek_file(100, 0, 0); }, "last error 7"},
        {"close channel 8", [] { close_file(8); }, "last error 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case runs in a child process. A case that returned instead of ending would print
        // "returned" and exit with 42, failing both the exit code and the message. Failures on
        // open or closed channels report code 3; channel numbers out of range report 7.
        QNB_EXPECT_EXIT(
            {
                report_error_at_exit();
                c.run();
                std::fprintf(stderr, "returned\n");
                std::_Exit(42);
            },
            ::testing::ExitedWithCode(0), c.message);
    }
}

}  // namespace
}  // namespace qnb
