// resolve_name and the pack file it searches when a name is neither on disk nor in memory.
#include "runtime/files/name_resolution.h"

#include <cstring>

#include "runtime/core/last_error.h"
#include "runtime/files/disk_file.h"
#include "runtime/files/file_system.h"
#include "runtime/files/memory_file.h"
#include "runtime/files/pack_archive.h"
#include "runtime/os/native_file.h"
#include "runtime/os/native_paths.h"

namespace qnb {

namespace {

using Block = std::vector<uint8_t>;

// The single pack in use. Its cached directory holds only for the length and modification time
// recorded in the stamp fields. A failed parse is cached too (is_pack false) until the file
// changes.
struct PackState {
    RtString name;
    PackCompression compression = kPackLz;
    // The directory is read once and read again only when the disk file changed.
    bool directory_read = false;
    bool is_pack = false;
    int64_t stamp_size = -1;
    int64_t stamp_time = 0;
    std::vector<PackEntry> entries;
};

PackState g_pack;
// What the previous resolution left behind: released at the start of the next one.
std::shared_ptr<const Block> g_last_block;
// The memory-file name under which g_last_block was handed out, and the path of the temporary file
// last written; each is empty when there is none.
RtString g_last_block_name;
RtString g_last_temp_file;
// Empty members still need a non-null address for their memory-file name.
const uint8_t g_empty_block_byte = 0;

// Takes the name now being resolved. The temporary file is deleted and the block dropped unless
// that name is the one they were handed out under; an empty name releases both.
void release_previous(const RtString& keep_name) {
    // A caller that resolves the name it just got (a loader handing it on) must still find
    // the data behind it.
    if (!g_last_temp_file.empty() && keep_name == g_last_temp_file) return;
    if (!g_last_temp_file.empty()) {
        os::remove_file(g_last_temp_file.c_str());
        g_last_temp_file = RtString();
    }
    if (g_last_block && keep_name == g_last_block_name) return;
    g_last_block.reset();
    g_last_block_name = RtString();
}

// Folders do not count, so a folder named like a member still falls through to the pack.
bool disk_file_exists(const RtString& name) {
    os::PathStatus st;
    return os::path_status(system_path(name).c_str(), &st) && !st.is_folder;
}

// Opens the pack's bytes for random access; `disk` must outlive the source.
bool open_pack_source(DiskFile& disk, PackSource& source, int64_t* mtime) {
    const uint8_t* data = nullptr;
    size_t size = 0;
    if (parse_memory_file_name(g_pack.name, &data, &size)) {
        source.length = int64_t(size);
        source.read = [data, size](int64_t offset, void* dst, size_t n) {
            // Comparing n with the room left after offset avoids computing offset + n: size 100,
            // offset 90, n 20 fails since 20 > 10.
            if (offset < 0 || uint64_t(offset) > size || n > size - size_t(offset)) return false;
            std::memcpy(dst, data + offset, n);
            return true;
        };
        // With bytes set, read_pack_member decompresses straight from the block. A memory pack
        // reports mtime 0, so only a change of its length triggers a directory re-read.
        source.bytes = data;
        *mtime = 0;
        return true;
    }
    if (!disk.open_read(system_path(g_pack.name).c_str())) return false;
    os::PathStatus st;
    if (!os::path_status(system_path(g_pack.name).c_str(), &st)) return false;
    *mtime = st.modified_ns;
    source.length = disk.size();
    source.read = [&disk](int64_t offset, void* dst, size_t n) { return disk.read_at(offset, dst, n) == n; };
    return true;
}

// Finds and decompresses the member for `name`; false when there is none or it is damaged.
bool read_member(const RtString& name, Block& block, const PackEntry** found_entry, PackEntry& entry_copy) {
    if (g_pack.name.empty()) return false;
    DiskFile disk;
    PackSource source;
    int64_t mtime = 0;
    if (!open_pack_source(disk, source, &mtime)) return false;
    if (!g_pack.directory_read || source.length != g_pack.stamp_size || mtime != g_pack.stamp_time) {
        g_pack.is_pack = read_pack_directory(source, g_pack.entries);
        g_pack.directory_read = true;
        g_pack.stamp_size = source.length;
        g_pack.stamp_time = mtime;
    }
    if (!g_pack.is_pack) return false;
    const PackEntry* entry = find_pack_entry(g_pack.entries, name.view());
    if (entry == nullptr) return false;
    // The caller's pointer goes to its own copy rather than into g_pack.entries, which
    // set_pack_file or a directory re-read clears.
    entry_copy = *entry;
    *found_entry = &entry_copy;
    return read_pack_member(source, *entry, g_pack.compression == kPackLzo1x, block);
}

// The member's name as a safe file name: no folders, no zero bytes.
std::string temp_file_leaf(const std::string& entry_name) {
    // Example: "gfx/a.png" becomes "gfx_a.png", so the file lands directly in the temporary
    // folder.
    std::string leaf = entry_name;
    for (char& c : leaf) {
        if (c == '/' || c == '\\' || c == '\0') c = '_';
    }
    return leaf;
}

bool write_temp_file(const RtString& path, const Block& block) {
    os::remove_file(path.c_str());
    os::NativeFile file;
    if (!file.open(path.c_str(), os::FileAccess::kWriteNewPrivate)) return false;
    bool written = file.write_all(block.data(), block.size());
    // The file is closed even after a failed write, and a partial file is removed.
    bool ok = file.close() && written;
    if (!ok) os::remove_file(path.c_str());
    return ok;
}

}  // namespace

// Order matters: the previous block or temporary file is released first, then an existing disk
// file wins over a pack member of the same name.
RtString resolve_name(const RtString& name, bool as_memory) {
    release_previous(name);
    if (name.empty()) return RtString();
    if (is_memory_file_name(name)) return name;
    if (disk_file_exists(name)) return system_path(name);

    // A shared_ptr, so resolved_member_block can give readers a reference that outlives the next
    // resolution.
    auto block = std::make_shared<Block>();
    const PackEntry* entry = nullptr;
    PackEntry entry_copy;
    if (!read_member(name, *block, &entry, entry_copy)) return RtString();

    if (as_memory) {
        const uint8_t* address = block->empty() ? &g_empty_block_byte : block->data();
        g_last_block_name = memory_file_name(address, block->size());
        // The block stays in g_last_block until a resolution of another name, or stop_file_search,
        // releases it.
        g_last_block = std::move(block);
        return g_last_block_name;
    }
    RtString path = temporary_folder();
    path.append_char('s').append_char('b').append_char('x');
    // The letters come from the low bytes of position and stored size: position -7 gives 249 % 26
    // = 15, 'P'; stored size 300 gives 44 % 26 = 18, 'S'; so the leaf starts "sbxPS".
    path.append_char(char('A' + (uint32_t(entry->position) & 0xFF) % 26));
    path.append_char(char('A' + (entry->stored_size & 0xFF) % 26));
    path.append(temp_file_leaf(entry->name));
    if (!write_temp_file(path, *block)) return RtString();
    g_last_temp_file = path;
    return path;
}

std::shared_ptr<const std::vector<uint8_t>> resolved_member_block(const RtString& memory_name) {
    // Only the latest resolution's block is known; an earlier name gives null even if a reader
    // still holds its block.
    if (g_last_block && memory_name == g_last_block_name) return g_last_block;
    return nullptr;
}

bool read_whole_file(const RtString& name, std::vector<uint8_t>& out) {
    out.clear();
    RtString resolved = resolve_name(name, true);
    const uint8_t* data = nullptr;
    size_t size = 0;
    if (parse_memory_file_name(resolved, &data, &size)) {
        out.assign(data, data + size);
        return true;
    }
    DiskFile file;
    if (resolved.empty() || !file.open_read(resolved.c_str())) {
        set_last_error(kErrNoSuchFile);
        return false;
    }
    out.resize(size_t(file.size()));
    // A short read clears the output and reports the same error as a missing file.
    if (file.read_at(0, out.data(), out.size()) != out.size()) {
        out.clear();
        set_last_error(kErrNoSuchFile);
        return false;
    }
    return true;
}

bool read_whole_file(const RtString& name, std::string& out) {
    std::vector<uint8_t> bytes;
    bool ok = read_whole_file(name, bytes);
    out.assign(bytes.begin(), bytes.end());
    return ok;
}

// Clearing the cache forces a fresh directory read on the next lookup; the compression mode and
// any previous block or temporary file stay as they are.
void set_pack_file(const RtString& name) {
    g_pack.name = name;
    g_pack.directory_read = false;
    g_pack.is_pack = false;
    g_pack.entries.clear();
}

RtString pack_file() { return g_pack.name; }

void set_pack_compression(PackCompression mode) { g_pack.compression = mode == kPackLzo1x ? kPackLzo1x : kPackLz; }

PackCompression pack_compression() { return g_pack.compression; }

void start_file_search() { set_pack_file(program_file_path()); }

void stop_file_search() {
    // An empty keep name matches neither the temporary file nor the block, so both are released
    // before the pack is removed.
    release_previous(RtString());
    set_pack_file(RtString());
}

}  // namespace qnb
