// Whole-file and directory operations over the native file system, and the name helpers.
#include "runtime/files/file_system.h"

#include <string>

#include "runtime/core/last_error.h"
#include "runtime/files/disk_file.h"
#include "runtime/files/memory_file.h"
#include "runtime/os/native_paths.h"
#include "runtime/os/program_identity.h"
#include "runtime/os/system_folders.h"

namespace qnb {

namespace {

// Lower-cases only the ASCII letters A to Z. Every other byte, non-ASCII ones included, passes
// through unchanged, so matching and sorting ignore case for Latin letters only.
char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// An empty path fails without asking the system, so file_exists and directory_exists both return 0
// for it.
bool stat_path(const RtString& path, os::PathStatus* st) {
    if (path.empty()) return false;
    return os::path_status(system_path(path).c_str(), st);
}

// Reads a whole disk file or memory file; false when it cannot be read.
bool read_source(const RtString& name, std::string& out) {
    const uint8_t* data = nullptr;
    size_t size = 0;
    // A memory-file name carries its own data pointer and size, so its bytes are copied straight
    // from memory and the disk is never touched.
    if (parse_memory_file_name(name, &data, &size)) {
        out.assign(reinterpret_cast<const char*>(data), size);
        return true;
    }
    DiskFile file;
    if (!file.open_read(system_path(name).c_str())) return false;
    int64_t length = file.size();
    // The buffer is sized from the reported length and read once from offset 0. A short read trims
    // the string and returns false, so copy_file never writes a partial copy.
    out.resize(size_t(length));
    size_t got = file.read_at(0, out.data(), out.size());
    out.resize(got);
    return got == size_t(length);
}

}  // namespace

// Works on a copy: every backslash becomes a slash and the caller's string is left as it was.
RtString system_path(const RtString& path) {
    RtString os(path);
    to_forward_slashes(os);
    return os;
}

RtString temporary_folder() {
    RtString folder(os::temp_folder());
    to_forward_slashes(folder);
    return folder;
}

RtString program_file_path() {
    RtString path(os::program_file());
    to_forward_slashes(path);
    return path;
}

int64_t file_size(const RtString& name) {
    const uint8_t* data = nullptr;
    size_t size = 0;
    // A memory-file name answers from the size it encodes and never sets an error.
    if (parse_memory_file_name(name, &data, &size)) return int64_t(size);
    os::PathStatus st;
    // A directory counts as missing here, so it also gives 0 and kErrNoSuchFile.
    if (!stat_path(name, &st) || st.is_folder) {
        set_last_error(kErrNoSuchFile);
        return 0;
    }
    return st.size;
}

int32_t file_exists(const RtString& path) {
    os::PathStatus st;
    return stat_path(path, &st) && !st.is_folder ? 1 : 0;
}

int32_t directory_exists(const RtString& path) {
    os::PathStatus st;
    return stat_path(path, &st) && st.is_folder ? 1 : 0;
}

int32_t delete_file(const RtString& path) {
    // Memory files can never be deleted. An empty path is rejected before any system call.
    if (path.empty() || is_memory_file_name(path)) return 0;
    return os::remove_file(system_path(path).c_str()) ? 1 : 0;
}

int32_t create_directory(const RtString& path) {
    if (path.empty()) return 0;
    return os::make_folder(system_path(path).c_str()) ? 1 : 0;
}

int32_t copy_file(const RtString& source, const RtString& destination) {
    // The source is read whole before the destination is touched, so copying a file onto
    // itself keeps its bytes.
    std::string bytes;
    // Every early failure returns 0 before the destination is created, so a bad source leaves no
    // empty destination file behind.
    if (destination.empty() || is_memory_file_name(destination) || !read_source(source, bytes)) return 0;
    DiskFile out;
    if (!out.open_new(system_path(destination).c_str())) return 0;
    return out.write_at(0, bytes.data(), bytes.size()) ? 1 : 0;
}

RtString current_directory() {
    std::string folder = os::current_folder();
    // An empty answer from the system becomes "/" rather than an empty string.
    if (folder.empty()) return RtString("/");
    RtString dir(folder);
    to_forward_slashes(dir);
    if (dir.empty() || dir[dir.length() - 1] != '/') dir.append_char('/');
    return dir;
}

int32_t set_current_directory(const RtString& path) {
    if (path.empty()) return 0;
    return os::set_current_folder(system_path(path).c_str()) ? 1 : 0;
}

int32_t to_forward_slashes(RtString& path) {
    // The buffer is touched only when the string has storage. An empty string just returns 0.
    if (path.capacity() > 0) {
        char* p = path.data();
        for (uint32_t i = 0; i < path.length(); ++i) {
            if (p[i] == '\\') p[i] = '/';
        }
    }
    return int32_t(path.length());
}

int32_t match_wildcard(const RtString& pattern, const RtString& name) {
    std::string_view pat = pattern.view();
    std::string_view text = name.view();
    // This shortcut also accepts names with no dot, which the general scan below would reject for
    // this pattern.
    if (pat == "*.*") return 1;
    // Greedy scan that remembers the last "*" and retries from one character further on a
    // mismatch: linear in practice, never recursive.
    size_t p = 0, t = 0;
    size_t star = std::string_view::npos, star_text = 0;
    while (t < text.size()) {
        if (p < pat.size() && pat[p] == '*') {
            while (p < pat.size() && pat[p] == '*') ++p;
            // Trailing stars match whatever text is left, so the rest of the name need not be
            // scanned.
            if (p == pat.size()) return 1;
            star = p;
            star_text = t;
            continue;
        }
        if (p < pat.size() &&
            ((pat[p] == '?' && text[t] != '.') || (pat[p] != '?' && lower_ascii(pat[p]) == lower_ascii(text[t])))) {
            ++p;
            ++t;
            continue;
        }
        // After a mismatch the last star absorbs one more character and the scan resumes. Tracing
        // "a*c" against "abcbc": the "c" first fails on "b", matches the first "c", fails again on
        // the second "b", then matches the final "c", so the result is 1.
        if (star == std::string_view::npos) return 0;
        p = star;
        t = ++star_text;
    }
    while (p < pat.size() && pat[p] == '*') ++p;
    // For an empty name only an empty pattern or one made only of stars matches.
    return p == pat.size() ? 1 : 0;
}

int32_t compare_names(const RtString& a, const RtString& b) {
    std::string_view x = a.view(), y = b.view();
    size_t n = x.size() < y.size() ? x.size() : y.size();
    for (size_t i = 0; i < n; ++i) {
        int cx = uint8_t(lower_ascii(x[i])), cy = uint8_t(lower_ascii(y[i]));
        // Bytes are compared as unsigned after lower-casing, so non-ASCII bytes sort after ASCII.
        // For example, "abc" against "ABD" gives 'c' - 'd' = -1.
        if (cx != cy) return cx - cy;
    }
    // When one name is a prefix of the other, the shorter sorts first: "ab" comes before "abc".
    return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}

}  // namespace qnb
