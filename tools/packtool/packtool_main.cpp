// packtool: the command-line companion of the runtime's pack files.
//
//   packtool create [--lzo] <pack> <file>[=<member name>] ...
//   packtool append [--lzo] <program> <file>[=<member name>] ...
//   packtool list [--lzo] <pack or program>
//   packtool extract [--lzo] <pack or program> <folder> [<member name> ...]
//
// Members are compressed with the runtime's LZ scheme, or with LZO1X under --lzo (a program
// then selects that mode with set_pack_compression). A member is named after its file path
// ("\" becomes "/", a leading "./" goes) unless "=name" gives the name; the runtime finds a
// member when its name equals the end of the path a program asks for. "append" writes the
// pack behind the program file with positions counted from the end, so the program finds
// its data inside itself; a pack appended earlier is replaced.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/files/pack_archive.h"
#include "runtime/os/native_paths.h"

namespace {

using qnb::PackEntry;
using qnb::PackInput;
using qnb::PackSource;

constexpr const char* kUsage =
    "usage: packtool create [--lzo] <pack> <file>[=<name>] ...\n"
    "       packtool append [--lzo] <program> <file>[=<name>] ...\n"
    "       packtool list [--lzo] <pack>\n"
    "       packtool extract [--lzo] <pack> <folder> [<name> ...]\n"
    "       packtool --help\n";

constexpr const char* kDetails =
    "\n"
    "create   writes a new pack file holding the files\n"
    "append   writes the pack behind a program file (replacing one appended earlier), so the\n"
    "         program finds its data inside itself\n"
    "list     prints each member's size, stored size and name\n"
    "extract  writes the members (or the ones named) into the folder\n"
    "\n"
    "A member is named after its file path unless <file>=<name> gives the name. --lzo stores\n"
    "(or reads) members with LZO1X instead of the runtime's own LZ scheme; a program then calls\n"
    "set_pack_compression. Exit status: 0 done, 1 failed, 2 wrong call.\n";

// A wrong call: the usage goes to standard error, so scripts see it as a failure.
int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

bool read_all(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool write_all(const std::string& path, const std::vector<uint8_t>& bytes, bool append = false) {
    std::ofstream out(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out.flush());
}

PackSource source_of(const std::vector<uint8_t>& image) {
    PackSource source;
    source.length = int64_t(image.size());
    source.read = [&image](int64_t offset, void* dst, size_t n) {
        if (offset < 0 || uint64_t(offset) > image.size() || n > image.size() - size_t(offset)) return false;
        std::memcpy(dst, image.data() + offset, n);
        return true;
    };
    return source;
}

bool gather_members(int argc, char** argv, int first, std::vector<PackInput>& members) {
    for (int i = first; i < argc; ++i) {
        std::string arg = argv[i];
        size_t eq = arg.find('=');
        std::string path = eq == std::string::npos ? arg : arg.substr(0, eq);
        std::string name = eq == std::string::npos ? arg : arg.substr(eq + 1);
        for (char& c : name) {
            if (c == '\\') c = '/';
        }
        while (name.compare(0, 2, "./") == 0) name.erase(0, 2);
        if (name.empty() || name.size() > 255) {
            std::fprintf(stderr, "packtool: member name of %s must have 1 to 255 bytes\n", path.c_str());
            return false;
        }
        PackInput member;
        member.name = name;
        if (!read_all(path, member.bytes)) {
            std::fprintf(stderr, "packtool: cannot read %s\n", path.c_str());
            return false;
        }
        members.push_back(std::move(member));
    }
    return true;
}

// Where an existing pack at the end of `image` begins (its first member or its directory),
// or the image's size when it carries none.
size_t existing_pack_start(const std::vector<uint8_t>& image) {
    PackSource source = source_of(image);
    std::vector<PackEntry> entries;
    if (!qnb::read_pack_directory(source, entries)) return image.size();
    const uint8_t* t = image.data() + image.size() - 4;
    int32_t directory = int32_t(uint32_t(t[0]) | uint32_t(t[1]) << 8 | uint32_t(t[2]) << 16 | uint32_t(t[3]) << 24);
    // Only a pack appended by this tool (every position counted from the end) has a known
    // start; anything else stays and the new pack goes behind it.
    if (directory >= 0) return image.size();
    for (const PackEntry& entry : entries) {
        if (entry.position >= 0) return image.size();
    }
    int64_t start = qnb::pack_offset(directory, source.length);
    for (const PackEntry& entry : entries) {
        int64_t at = qnb::pack_offset(entry.position, source.length);
        if (entry.stored_size > 0 && at >= 0 && at < start) start = at;
    }
    return size_t(start);
}

int create(bool lzo, bool append, int argc, char** argv, int first) {
    if (argc - first < 1) return usage();
    std::string target = argv[first];
    std::vector<PackInput> members;
    if (!gather_members(argc, argv, first + 1, members)) return 1;
    if (lzo) std::printf("packtool: LZO1X members; the program reads them after set_pack_compression(kPackLzo1x)\n");
    std::vector<uint8_t> image;
    if (!qnb::build_pack(members, lzo, append, image)) {
        std::fprintf(stderr, "packtool: the pack would exceed 2 GiB\n");
        return 1;
    }
    if (!append) {
        if (!write_all(target, image)) {
            std::fprintf(stderr, "packtool: cannot write %s\n", target.c_str());
            return 1;
        }
        return 0;
    }
    std::vector<uint8_t> program;
    if (!read_all(target, program)) {
        std::fprintf(stderr, "packtool: cannot read %s\n", target.c_str());
        return 1;
    }
    program.resize(existing_pack_start(program));
    program.insert(program.end(), image.begin(), image.end());
    // Written beside the program and renamed over it, keeping its permissions.
    std::error_code error;
    const std::filesystem::perms permissions = std::filesystem::status(target, error).permissions();
    std::string temp = target + ".packtool-tmp";
    bool written = write_all(temp, program);
    if (written && !error) std::filesystem::permissions(temp, permissions, error);
    if (!written || error || !qnb::os::rename_file(temp.c_str(), target.c_str())) {
        std::remove(temp.c_str());
        std::fprintf(stderr, "packtool: cannot write %s\n", target.c_str());
        return 1;
    }
    return 0;
}

bool open_pack(const std::string& path, std::vector<uint8_t>& image, std::vector<PackEntry>& entries) {
    if (!read_all(path, image)) {
        std::fprintf(stderr, "packtool: cannot read %s\n", path.c_str());
        return false;
    }
    if (!qnb::read_pack_directory(source_of(image), entries)) {
        std::fprintf(stderr, "packtool: %s holds no pack (or a damaged one)\n", path.c_str());
        return false;
    }
    return true;
}

int list(bool lzo, const std::string& path) {
    std::vector<uint8_t> image;
    std::vector<PackEntry> entries;
    if (!open_pack(path, image, entries)) return 1;
    PackSource source = source_of(image);
    int status = 0;
    for (const PackEntry& entry : entries) {
        std::vector<uint8_t> data;
        if (qnb::read_pack_member(source, entry, lzo, data)) {
            std::printf("%10zu %10u  %s\n", data.size(), entry.stored_size, entry.name.c_str());
        } else {
            std::printf("   damaged %10u  %s\n", entry.stored_size, entry.name.c_str());
            status = 1;
        }
    }
    return status;
}

// A member name as a path below the target folder: no absolute paths, no "..".
bool safe_relative(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos) return false;
    for (const auto& part : std::filesystem::path(name)) {
        if (part == "..") return false;
    }
    return true;
}

int extract(bool lzo, const std::string& path, const std::string& folder, int argc, char** argv, int first) {
    std::vector<uint8_t> image;
    std::vector<PackEntry> entries;
    if (!open_pack(path, image, entries)) return 1;
    PackSource source = source_of(image);
    int status = 0;
    std::vector<std::string> wanted(argv + first, argv + argc);
    std::vector<bool> found(wanted.size(), false);
    for (const PackEntry& entry : entries) {
        bool take = wanted.empty();
        for (size_t i = 0; i < wanted.size(); ++i) {
            if (wanted[i] == entry.name) take = found[i] = true;
        }
        if (!take) continue;
        if (!safe_relative(entry.name)) {
            std::fprintf(stderr, "packtool: skipping unsafe member name %s\n", entry.name.c_str());
            status = 1;
            continue;
        }
        std::vector<uint8_t> data;
        if (!qnb::read_pack_member(source, entry, lzo, data)) {
            std::fprintf(stderr, "packtool: member %s is damaged\n", entry.name.c_str());
            status = 1;
            continue;
        }
        std::filesystem::path out = std::filesystem::path(folder) / entry.name;
        std::error_code ignored;
        std::filesystem::create_directories(out.parent_path(), ignored);
        if (!write_all(out.string(), data)) {
            std::fprintf(stderr, "packtool: cannot write %s\n", out.string().c_str());
            status = 1;
        }
    }
    for (size_t i = 0; i < wanted.size(); ++i) {
        if (!found[i]) {
            std::fprintf(stderr, "packtool: no member named %s\n", wanted[i].c_str());
            status = 1;
        }
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    std::string command = argv[1];
    if (command == "--help" || command == "-h") {
        std::fputs(kUsage, stdout);
        std::fputs(kDetails, stdout);
        return 0;
    }
    int next = 2;
    bool lzo = false;
    if (next < argc && std::strcmp(argv[next], "--lzo") == 0) {
        lzo = true;
        ++next;
    }
    if (command == "create") return create(lzo, false, argc, argv, next);
    if (command == "append") return create(lzo, true, argc, argv, next);
    if (command == "list" && argc - next == 1) return list(lzo, argv[next]);
    if (command == "extract" && argc - next >= 2) return extract(lzo, argv[next], argv[next + 1], argc, argv, next + 2);
    return usage();
}
