// Pack files: the directory and its matching rules, resolve_name's memory and temporary-file
// forms, packs appended to another file, and damaged packs.
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files_test_support.h"
#include "runtime/core/last_error.h"
#include "runtime/files/file_channels.h"
#include "runtime/files/file_system.h"
#include "runtime/files/memory_file.h"
#include "runtime/files/name_resolution.h"
#include "runtime/files/pack_archive.h"

namespace qnb {
namespace {

using testing_files::read_file;
using testing_files::ScratchDir;
using testing_files::write_file;

// Tests the pack archive layer: building and reading a pack's directory and members, finding the
// entry a requested name stands for, and resolve_name, which prefers a file on disk, then an
// existing memory name, and then a pack member. A member resolves either to a memory-file name
// over a decoded block or, when asked, to a file written to the temporary folder, and the next
// resolution or stop_file_search removes that file. Packs are read from memory, from a file on
// disk, or from the end of a longer file, in LZ or LZO mode chosen by set_pack_compression. The
// fixture makes the scratch folder current and undoes the global settings afterwards.
PackInput member(const std::string& name, const std::string& text) {
    return PackInput{name, std::vector<uint8_t>(text.begin(), text.end())};
}

std::string as_text(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// EXPECT rather than ASSERT, because gtest's ASSERT needs a function that returns void; a failed
// build is still reported and yields whatever image was left.
std::vector<uint8_t> make_pack(const std::vector<PackInput>& members, bool lzo = false, bool from_end = false) {
    std::vector<uint8_t> image;
    EXPECT_TRUE(build_pack(members, lzo, from_end, image));
    return image;
}

// The reader captures the image by reference, so the image must outlive every use of the returned
// source.
PackSource memory_source(const std::vector<uint8_t>& image) {
    PackSource source;
    source.length = int64_t(image.size());
    source.read = [&image](int64_t offset, void* dst, size_t n) {
        // The bound is checked by subtraction so that offset plus n cannot overflow; with ten
        // bytes, offset 8 and n 3 give 3 > 2 and are refused.
        if (offset < 0 || size_t(offset) > image.size() || n > image.size() - size_t(offset)) return false;
        std::memcpy(dst, image.data() + offset, n);
        return true;
    };
    return source;
}

// Global file state (open channels, the search, the compression mode, the current folder) outlives
// a test, so TearDown resets each of them.
class PackFiles : public ::testing::Test {
protected:
    void SetUp() override {
        old_dir_ = current_directory();
        // With the scratch folder current, relative names such as "data.txt" resolve to files the
        // test writes there.
        set_current_directory(RtString(dir.path()));
    }
    void TearDown() override {
        // Channels and the search are shut before the folder changes back, so no file in the
        // scratch folder is still held when it is removed.
        close_all_files();
        stop_file_search();
        set_pack_compression(kPackLz);
        set_current_directory(old_dir_);
    }
    // Reads a resolved name through a channel, as loaders do.
    std::string read_through_channel(const RtString& name) {
        // open_file returns 1 on success; the marker text makes a failed open visible in the
        // comparison.
        if (open_file(0, name, 1) != 1) return "<not opened>";
        std::string text;
        while (end_of_file(0) == 0) text += char(read_uint8(0));
        close_file(0);
        return text;
    }
    ScratchDir dir;
    RtString old_dir_;
};

// An entry matches when it equals the trailing part of the request that starts at a path
// component, compared without case and with either slash; the earliest such entry in the directory
// wins.
TEST_F(PackFiles, MatchingRules) {
    std::vector<PackEntry> entries = {
        {"Media/01.jpg", 0, 0}, {"greetscr.txt", 0, 0}, {"a.jpg", 0, 0}, {"GREETSCR.TXT", 0, 0}};
    struct Case {
        const char* requested;
        int expected;  // entry index, -1: no match
    } cases[] = {
        {"Media/01.jpg", 0},
        {"c:\\game\\MEDIA\\01.JPG", 0},
        {"01.jpg", -1},  // the entry is longer than the request
        {"Other/01.jpg", -1},
        {"greetscr.txt", 1},  // first of two names alike
        {"Media/GreetScr.TXT", 1},
        {"xa.jpg", -1},  // must start at a path component
        {"dir/a.jpg", 2},
        {"", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        const PackEntry* found = find_pack_entry(entries, c.requested);
        EXPECT_EQ(found, c.expected < 0 ? nullptr : &entries[size_t(c.expected)]);
    }
}

TEST_F(PackFiles, BuiltPacksReadBackInBothModesAndPositionRules) {
    std::vector<PackInput> members = {member("one.txt", "first member\n"), member("empty.bin", ""),
                                      member("Media/two.txt", std::string(5000, 'x') + "tail")};
    for (bool lzo : {false, true}) {
        for (bool from_end : {false, true}) {
            SCOPED_TRACE(std::string(lzo ? "lzo" : "lz") + (from_end ? ", from end" : ", from start"));
            std::vector<uint8_t> image = make_pack(members, lzo, from_end);
            PackSource source = memory_source(image);
            std::vector<PackEntry> entries;
            ASSERT_TRUE(read_pack_directory(source, entries));
            ASSERT_EQ(entries.size(), members.size());
            for (size_t i = 0; i < members.size(); ++i) {
                EXPECT_EQ(entries[i].name, members[i].name);
                // A pack built to be read from its end records negative positions, counted back
                // from the end of the file that holds it.
                EXPECT_EQ(entries[i].position < 0, from_end);
                std::vector<uint8_t> out;
                ASSERT_TRUE(read_pack_member(source, entries[i], lzo, out));
                EXPECT_EQ(out, members[i].bytes);
            }
        }
    }
}

TEST_F(PackFiles, ResolvesDiskFirstThenMemoryThenPack) {
    std::vector<uint8_t> image = make_pack({member("data.txt", "from pack\n"), member("only.txt", "packed only")});
    write_file(dir / "game.pak", as_text(image));
    write_file(dir / "data.txt", "from disk\n");
    set_pack_file(RtString(dir / "game.pak"));

    // A name on disk resolves to itself, so the disk copy wins over the pack member of the same
    // name.
    EXPECT_EQ(resolve_name("data.txt", true), "data.txt");
    EXPECT_EQ(read_through_channel("data.txt"), "from disk\n");
    EXPECT_EQ(read_through_channel("only.txt"), "packed only");
    // Only the trailing part has to match, so a request with a folder, backslashes and other case
    // still finds "only.txt".
    EXPECT_EQ(read_through_channel("sub\\ONLY.TXT"), "packed only");
    RtString mem = memory_file_name("xyz", 3);
    // An existing memory name passes through unchanged, and an empty name resolves to empty.
    EXPECT_EQ(resolve_name(mem, true), mem);
    EXPECT_EQ(resolve_name("", true), "");
    EXPECT_EQ(resolve_name("missing.txt", true), "");
    EXPECT_EQ(open_file(0, "missing.txt", 1), 0);
    EXPECT_EQ(last_error().code, uint32_t(kErrNoSuchFile));

    RtString packed = resolve_name("only.txt", true);
    ASSERT_TRUE(is_memory_file_name(packed));
    // The packed member resolves to a memory name whose size field is 11, the length of "packed
    // only".
    EXPECT_EQ(file_size(packed), 11);
}

TEST_F(PackFiles, TemporaryFileFormIsNamedAndReplacedAtTheNextResolution) {
    std::vector<uint8_t> image = make_pack({member("song.mp3", "not really music"), member("Media/b.txt", "b")});
    write_file(dir / "game.pak", as_text(image));
    set_pack_file(RtString(dir / "game.pak"));
    std::vector<PackEntry> entries;
    ASSERT_TRUE(read_pack_directory(memory_source(image), entries));

    // The request carries a folder the pack lacks; the entry "song.mp3" still matches its trailing
    // part.
    RtString path = resolve_name("Music/song.mp3", false);
    // The file is named "sbx" plus two letters from the low bytes of the entry's position and
    // stored size, each taken mod 26, plus the bare member name; position 0 would give 'A'.
    std::string expected = temporary_folder().str() + "sbx" + char('A' + (entries[0].position & 0xFF) % 26) +
                           char('A' + (entries[0].stored_size & 0xFF) % 26) + "song.mp3";
    EXPECT_EQ(path.str(), expected);
    EXPECT_EQ(read_file(path.str()), "not really music");

    // Resolving the temporary path itself keeps it.
    EXPECT_EQ(resolve_name(path, false), path);
    EXPECT_EQ(read_file(path.str()), "not really music");

    // The next resolution removes it; a member name with folders stays inside the folder.
    RtString second = resolve_name("Media/b.txt", false);
    EXPECT_FALSE(std::filesystem::exists(path.str()));
    // The second file also lies directly in the temporary folder: no '/' follows the folder
    // prefix, so "Media/b.txt" is flattened rather than creating a subfolder.
    EXPECT_EQ(second.str().rfind(temporary_folder().str(), 0), 0u);
    EXPECT_EQ(second.str().find('/', temporary_folder().length()), std::string::npos);
    EXPECT_EQ(read_file(second.str()), "b");
    // Stopping the search deletes the last temporary file as well.
    stop_file_search();
    EXPECT_FALSE(std::filesystem::exists(second.str()));
}

TEST_F(PackFiles, AChannelKeepsReadingItsMemberAfterLaterResolutions) {
    std::string big(100000, 'k');
    std::vector<uint8_t> image = make_pack({member("a.txt", big), member("b.txt", "bbb")});
    // The pack itself is a memory file here, so nothing about it touches disk.
    set_pack_file(memory_file_name(image.data(), image.size()));
    ASSERT_EQ(open_file(1, "a.txt", 1), 1);
    // Another open resolves again, which releases the previous block for everyone else.
    ASSERT_EQ(open_file(2, "b.txt", 1), 1);
    EXPECT_EQ(resolve_name("b.txt", true).empty(), false);
    // Channel 1 was opened before two later resolutions and still reads all 100000 bytes of its
    // member.
    RtString all = read_bytes(1, 100000);
    EXPECT_EQ(all.view(), big);
    EXPECT_EQ(read_bytes(2, 3), "bbb");

    // A loader that resolves first and then opens the memory name it got still reads it.
    RtString resolved = resolve_name("a.txt", true);
    // Opening the memory name returned by resolve_name works too, and reading starts at the
    // member's first byte.
    ASSERT_EQ(open_file(3, resolved, 1), 1);
    EXPECT_EQ(read_bytes(3, 5), "kkkkk");
}

TEST_F(PackFiles, PackAppendedToAProgramFileAndLzoMode) {
    // 12345 bytes of other content come first; because the pack was built from the end, its
    // negative positions still point correctly past that prefix.
    std::string program(12345, '\x7f');
    std::vector<uint8_t> image = make_pack({member("Media/test.txt", "line one\r\nline two\r\n")}, true, true);
    write_file(dir / "program", program + as_text(image));
    set_pack_file(RtString(dir / "program"));
    // The mode must match how the pack was built: it was built with LZO, so reading needs LZO.
    set_pack_compression(kPackLzo1x);
    ASSERT_EQ(open_file(0, "Media/test.txt", 1), 1);
    // read_line returns a line without its "\r\n" ending.
    EXPECT_EQ(read_line(0), "line one");
    EXPECT_EQ(read_line(0), "line two");
    EXPECT_EQ(end_of_file(0), 1);

    std::vector<uint8_t> bytes;
    EXPECT_TRUE(read_whole_file("Media/test.txt", bytes));
    EXPECT_EQ(as_text(bytes), "line one\r\nline two\r\n");
    // In the wrong mode the member is damaged data, which fails cleanly.
    set_pack_compression(kPackLz);
    // Decoding LZO data as LZ fails, and the failure makes the name unresolvable instead of
    // yielding garbage.
    EXPECT_EQ(resolve_name("Media/test.txt", true), "");
}

TEST_F(PackFiles, FilesWithoutTrailerAreNoPack) {
    write_file(dir / "plain", "just a file without a trailer");
    set_pack_file(RtString(dir / "plain"));
    // A file that lacks a pack's trailer, like a missing file, resolves no member.
    EXPECT_EQ(resolve_name("anything.txt", true), "");
    set_pack_file(RtString(dir / "does-not-exist"));
    EXPECT_EQ(resolve_name("anything.txt", true), "");
}

// Writes the trailer's or an entry's 32-bit field.
void put32(std::vector<uint8_t>& image, size_t at, int32_t value) {
    // Writes the value little-endian, low byte first, so -1 becomes four bytes of 0xFF.
    for (int i = 0; i < 4; ++i) image[at + size_t(i)] = uint8_t(uint32_t(value) >> (8 * i));
}

TEST_F(PackFiles, HostilePacksFailCleanly) {
    std::vector<uint8_t> good = make_pack({member("a.txt", "alpha alpha alpha"), member("b.txt", "beta")});
    const size_t n = good.size();
    // The trailer is the pack's last four bytes and holds the directory's position.
    const size_t trailer_pos = n - 4;
    std::vector<PackEntry> entries;
    ASSERT_TRUE(read_pack_directory(memory_source(good), entries));
    // Only the trailer's two low bytes are read, which is enough while this small pack stays under
    // 64 KiB.
    const size_t dir_at = size_t(good[trailer_pos] | good[trailer_pos + 1] << 8);
    // In the directory each entry is a length byte, the name, then a 32-bit position and a 32-bit
    // size; for "a.txt" the position sits six bytes after the directory's start.
    const size_t first_position_at = dir_at + 1 + 5;  // after length byte and "a.txt"

    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        bool directory_ok;
    } cases[] = {
        {"directory beyond the end", [&](auto& im) { put32(im, trailer_pos, int32_t(n + 10)); }, false},
        {"directory before the start", [&](auto& im) { put32(im, trailer_pos, -int32_t(n) - 1); }, false},
        {"directory inside the trailer", [&](auto& im) { put32(im, trailer_pos, int32_t(n - 3)); }, false},
        {"directory without end mark", [&](auto& im) { im[n - 8] = 3; }, false},
        {"name running off the end", [&](auto& im) { im[dir_at] = 250; }, false},
        {"member beyond the end", [&](auto& im) { put32(im, first_position_at, int32_t(n)); }, true},
        {"member before the start", [&](auto& im) { put32(im, first_position_at, -int32_t(n) - 5); }, true},
        {"size beyond the end", [&](auto& im) { put32(im, first_position_at + 4, 0x7FFFFFFF); }, true},
        {"size of 4 GiB", [&](auto& im) { put32(im, first_position_at + 4, -1); }, true},
        {"member data garbled", [&](auto& im) { im[0] = 0xFF; im[1] = 0x10; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> image = good;
        c.damage(image);
        std::vector<PackEntry> got;
        // Damage to the trailer or to the directory's layout makes reading the directory fail,
        // while damage to a member's fields or data leaves the directory readable.
        EXPECT_EQ(read_pack_directory(memory_source(image), got), c.directory_ok);
        set_pack_file(memory_file_name(image.data(), image.size()));
        // Each kind of damage touches member "a.txt" or the whole directory, so in every case that
        // name must not resolve or open.
        EXPECT_EQ(resolve_name("a.txt", true), "");
        EXPECT_EQ(open_file(0, "a.txt", 1), 0);
        if (c.directory_ok) {
            // When the directory survives, the undamaged member "b.txt" must still read back
            // intact.
            EXPECT_EQ(read_through_channel("b.txt"), "beta");
        }
    }
}

TEST_F(PackFiles, EveryCorruptionOfAPackIsHandled) {
    std::vector<uint8_t> good = make_pack({member("a.txt", std::string(300, 'a') + "xyz"), member("b.bin", "\x01\x02")});
    for (size_t i = 0; i < good.size(); ++i) {
        for (uint8_t flip : {0x01, 0x40, 0xFF}) {
            std::vector<uint8_t> image = good;
            image[i] ^= flip;
            set_pack_file(memory_file_name(image.data(), image.size()));
            for (const char* name : {"a.txt", "b.bin"}) {
                std::vector<uint8_t> bytes;
                // Any byte may be damaged, so only a bound on the result is checked when a read
                // succeeds; the aim is that no flip leads to a crash or an overrun.
                if (read_whole_file(name, bytes)) {
                    EXPECT_LE(bytes.size(), 1u << 20);
                }
            }
        }
    }
    // Every cut of the pack too.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        // Every prefix shorter than the whole pack is tried, from empty up to one byte short, and
        // each must be read without crashing, whatever the result.
        std::vector<uint8_t> image(good.begin(), good.begin() + long(cut));
        set_pack_file(memory_file_name(image.data(), image.size()));
        std::vector<uint8_t> bytes;
        read_whole_file("a.txt", bytes);
    }
}

}  // namespace
}  // namespace qnb
