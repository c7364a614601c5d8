// Reading and building pack images.
#include "runtime/files/pack_archive.h"

#include <cstring>

#include "runtime/files/lz_codec.h"
#include "runtime/files/lzo_codec.h"

namespace qnb {

namespace {

uint32_t get_le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void put_le32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// Backslash counts as slash and ASCII letters fold to lower case, so "GFX\A.PNG" matches an entry
// "gfx/a.png".
char fold(char c) {
    if (c == '\\') return '/';
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

}  // namespace

// Example: length 1000 and position -7 give 993, the start of the trailer.
int64_t pack_offset(int32_t position, int64_t length) {
    return position >= 0 ? int64_t(position) : length + int64_t(position);
}

bool read_pack_directory(const PackSource& pack, std::vector<PackEntry>& entries) {
    entries.clear();
    // A source shorter than the trailer, or one without a read function, is no pack.
    if (pack.length < int64_t(kPackTrailerBytes) || !pack.read) return false;
    uint8_t trailer[kPackTrailerBytes];
    int64_t trailer_at = pack.length - int64_t(kPackTrailerBytes);
    if (!pack.read(trailer_at, trailer, sizeof trailer) || std::memcmp(trailer, "sbX", 3) != 0) return false;
    int64_t at = pack_offset(int32_t(get_le32(trailer + 3)), pack.length);
    // The directory may start anywhere from the beginning up to the trailer. At trailer_at itself
    // there is no room for the terminator, so the loop below fails.
    if (at < 0 || at > trailer_at) return false;
    for (;;) {
        // The directory must end with its zero length before the trailer.
        if (at >= trailer_at) break;
        uint8_t name_length = 0;
        if (!pack.read(at, &name_length, 1)) break;
        if (name_length == 0) return true;
        // Each entry takes 1 + name length + 8 bytes and must end before the trailer: name length
        // 5 at offset 100 needs the bytes up to 113.
        if (at + 1 + name_length + 8 > trailer_at) break;
        PackEntry entry;
        entry.name.resize(name_length);
        uint8_t numbers[8];
        if (!pack.read(at + 1, entry.name.data(), name_length) || !pack.read(at + 1 + name_length, numbers, 8)) break;
        entry.position = int32_t(get_le32(numbers));
        entry.stored_size = get_le32(numbers + 4);
        entries.push_back(std::move(entry));
        at += 1 + name_length + 8;
    }
    // Every break means a damaged directory, and the partial entries are discarded so callers
    // never see half a directory.
    entries.clear();
    return false;
}

// Entries are tried in directory order, so with overlapping names the earlier one wins.
const PackEntry* find_pack_entry(const std::vector<PackEntry>& entries, std::string_view requested) {
    for (const PackEntry& entry : entries) {
        size_t n = entry.name.size();
        if (n == 0 || n > requested.size()) continue;
        size_t start = requested.size() - n;
        // The match must begin at a path component, so "a.jpg" never matches "xa.jpg".
        if (start > 0 && requested[start - 1] != '/' && requested[start - 1] != '\\') continue;
        bool same = true;
        // Example: entry "a.jpg" and request "data/A.JPG": n 5, start 5, the character before it
        // is '/', and the folded bytes match.
        for (size_t i = 0; i < n && same; ++i) same = fold(requested[start + i]) == fold(entry.name[i]);
        if (same) return &entry;
    }
    return nullptr;
}

bool read_pack_member(const PackSource& pack, const PackEntry& entry, bool lzo, std::vector<uint8_t>& out) {
    out.clear();
    int64_t at = pack_offset(entry.position, pack.length);
    // The size is checked by subtraction, so a huge stored size cannot overflow at + size.
    if (at < 0 || at > pack.length || int64_t(entry.stored_size) > pack.length - at) return false;
    if (entry.stored_size == 0) return true;
    std::vector<uint8_t> copy;
    // An in-memory pack is decompressed in place; otherwise the stored bytes are first read into a
    // local copy.
    const uint8_t* stored = pack.bytes != nullptr ? pack.bytes + at : nullptr;
    if (stored == nullptr) {
        copy.resize(entry.stored_size);
        if (!pack.read(at, copy.data(), copy.size())) return false;
        stored = copy.data();
    }
    return lzo ? lzo_member_decompress(stored, entry.stored_size, out)
               : lz_decompress(stored, entry.stored_size, out);
}

bool build_pack(const std::vector<PackInput>& members, bool lzo, bool from_end, std::vector<uint8_t>& image) {
    image.clear();
    std::vector<int64_t> offsets;
    std::vector<uint32_t> sizes;
    for (const PackInput& member : members) {
        // The name length is one byte and zero ends the directory, so names must be 1 to 255
        // bytes.
        if (member.name.empty() || member.name.size() > 255) return false;
        std::vector<uint8_t> stored = lzo ? lzo_member_compress(member.bytes.data(), member.bytes.size())
                                          : lz_compress(member.bytes.data(), member.bytes.size());
        offsets.push_back(int64_t(image.size()));
        sizes.push_back(uint32_t(stored.size()));
        image.insert(image.end(), stored.begin(), stored.end());
    }
    int64_t directory_at = int64_t(image.size());
    // One byte for the terminating zero length, plus each entry's length byte, its name and two
    // 4-byte numbers.
    size_t directory_bytes = 1;
    for (const PackInput& member : members) directory_bytes += 1 + member.name.size() + 8;
    int64_t total = directory_at + int64_t(directory_bytes + kPackTrailerBytes);
    // Positions are stored as int32, so the whole image must stay within that range.
    if (total > INT32_MAX) return false;
    // Counting from the end, a member at 0 in a 1000-byte image is stored as -1000; after 500
    // bytes of another file, pack_offset(-1000, 1500) finds it at 500 again.
    auto stored_position = [&](int64_t offset) { return uint32_t(int32_t(from_end ? offset - total : offset)); };
    for (size_t i = 0; i < members.size(); ++i) {
        image.push_back(uint8_t(members[i].name.size()));
        image.insert(image.end(), members[i].name.begin(), members[i].name.end());
        put_le32(image, stored_position(offsets[i]));
        put_le32(image, sizes[i]);
    }
    image.push_back(0);
    image.insert(image.end(), {'s', 'b', 'X'});
    put_le32(image, stored_position(directory_at));
    return true;
}

}  // namespace qnb
