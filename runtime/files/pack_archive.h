// The pack file's layout: a 7-byte trailer at the very end ("sbX" and the directory
// position), a directory of entries (name length, name, data position, stored size; a zero
// length ends it) and the stored members. Positions are from the start of the pack when
// >= 0 and from its end when negative. Every position and size is checked against the
// pack's length before anything is read, so a damaged or hostile pack fails cleanly.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qnb {

struct PackEntry {
    std::string name;
    int32_t position = 0;  // as stored: negative counts from the end
    uint32_t stored_size = 0;
};

// Random access to the pack's bytes: `read` fills n bytes from an absolute offset.
struct PackSource {
    int64_t length = 0;
    std::function<bool(int64_t offset, void* dst, size_t n)> read;
    // The whole pack when it already lies in memory, so members decompress without a copy.
    const uint8_t* bytes = nullptr;
};

constexpr size_t kPackTrailerBytes = 7;

// The absolute offset of a stored position.
int64_t pack_offset(int32_t position, int64_t length);
// False when the source has no trailer (no pack) or its directory is damaged.
bool read_pack_directory(const PackSource& pack, std::vector<PackEntry>& entries);
// The first entry whose name equals the end of `requested` ignoring case, covering at least
// its last path component ("/" and "\" alike); null when none.
const PackEntry* find_pack_entry(const std::vector<PackEntry>& entries, std::string_view requested);
// Reads and decompresses a member (lzo = the LZO1X mode); false when damaged.
bool read_pack_member(const PackSource& pack, const PackEntry& entry, bool lzo, std::vector<uint8_t>& out);

// Builds a pack image: members are compressed here; the directory follows them and the
// trailer ends the image. With `from_end` every position counts from the end, so the image
// stays valid when appended to another file.
struct PackInput {
    std::string name;
    std::vector<uint8_t> bytes;
};
bool build_pack(const std::vector<PackInput>& members, bool lzo, bool from_end, std::vector<uint8_t>& image);

}  // namespace qnb
