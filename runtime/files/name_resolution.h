// Name resolution: every reading command turns a name into something readable here. A name
// is a disk file, a memory file ("mem://..."), or, failing both, a member of the pack file,
// which is decompressed into a memory block (memory form) or into a temporary file (for
// callers that hand a path to a library that opens files itself).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/rt_string.h"

namespace qnb {

// How pack members are stored; the decompressor keeps one mode for all members.
enum PackCompression : int32_t {
    kPackLz = 0,     // the runtime's own LZ scheme with its 2048-byte ring
    kPackLzo1x = 1,  // LZO1X; each member starts with its 4-byte little-endian output size
};

// The name under which the data can be read, or the empty string when nothing matches (the
// caller then sets last error 3). Disk files resolve to their path (with "/" separators),
// "mem://" names to themselves. A pack member resolves to a memory-file name when
// `as_memory` is true, else to the path of a temporary file in the temporary folder named
// "sbx" + two capital letters + the member's name. The block or temporary file of the
// previous resolution is released at the start of the next one.
RtString resolve_name(const RtString& name, bool as_memory);

// The decompressed block behind a memory-file name that resolve_name made, so a reader can
// keep it alive past the next resolution; null for any other name.
std::shared_ptr<const std::vector<uint8_t>> resolved_member_block(const RtString& memory_name);

// Resolves `name` (memory form) and reads all its bytes; false (last error 3) when it
// cannot be resolved or read. The convenient path for loaders that parse whole files.
bool read_whole_file(const RtString& name, std::vector<uint8_t>& out);
bool read_whole_file(const RtString& name, std::string& out);

// The pack file: a disk path or a memory-file name. A file without the "sbX" trailer is no
// pack; names then resolve from disk and memory only. An empty name removes the pack.
void set_pack_file(const RtString& name);
RtString pack_file();
void set_pack_compression(PackCompression mode);
PackCompression pack_compression();

// Start-up: the running program's own file becomes the default pack.
void start_file_search();
// Shutdown: deletes the last temporary file and frees the last member block.
void stop_file_search();

}  // namespace qnb
