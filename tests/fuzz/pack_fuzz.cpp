// Pack files: trailer, directory and members, each member through both decompressors.
#include <cstring>
#include <vector>

#include "runtime/files/pack_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qnb::PackSource source;
    source.length = int64_t(size);
    // Reads are checked against the fuzz input, and the offset is checked before size - offset is
    // computed so that the subtraction cannot wrap; with size 10, offset 8 and n 3 the read fails
    // because only 2 bytes remain.
    source.read = [data, size](int64_t offset, void* dst, size_t n) {
        if (offset < 0 || uint64_t(offset) > size || n > size - size_t(offset)) return false;
        std::memcpy(dst, data + offset, n);
        return true;
    };
    std::vector<qnb::PackEntry> entries;
    if (!qnb::read_pack_directory(source, entries)) return 0;
    size_t tried = 0;
    for (const qnb::PackEntry& entry : entries) {
        // Only the first eight entries are tried, which bounds the time spent on each input.
        if (++tried > 8) break;
        const qnb::PackEntry* found = qnb::find_pack_entry(entries, "dir/" + entry.name);
        if (found == nullptr) continue;
        // Each found member is decoded both as LZ and as LZO whatever its real codec, and the
        // result is ignored.
        for (bool lzo : {false, true}) {
            std::vector<uint8_t> out;
            qnb::read_pack_member(source, *found, lzo, out);
        }
    }
    return 0;
}
