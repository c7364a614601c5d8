// Whole-file and directory operations over the POSIX file system, and the name helpers.
#include "runtime/files/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/core/last_error.h"
#include "runtime/files/disk_file.h"
#include "runtime/files/memory_file.h"

namespace qnb {

namespace {

char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool stat_path(const RtString& path, struct stat* st) {
    if (path.empty()) return false;
    RtString os = system_path(path);
    return ::stat(os.c_str(), st) == 0;
}

// Reads a whole disk file or memory file; false when it cannot be read.
bool read_source(const RtString& name, std::string& out) {
    const uint8_t* data = nullptr;
    size_t size = 0;
    if (parse_memory_file_name(name, &data, &size)) {
        out.assign(reinterpret_cast<const char*>(data), size);
        return true;
    }
    DiskFile file;
    if (!file.open_read(system_path(name).c_str())) return false;
    int64_t length = file.size();
    out.resize(size_t(length));
    size_t got = file.read_at(0, out.data(), out.size());
    out.resize(got);
    return got == size_t(length);
}

}  // namespace

RtString system_path(const RtString& path) {
    RtString os(path);
    to_forward_slashes(os);
    return os;
}

RtString temporary_folder() {
    const char* dir = std::getenv("TMPDIR");
    RtString folder(dir != nullptr && dir[0] != '\0' ? dir : "/tmp/");
    to_forward_slashes(folder);
    if (folder[folder.length() - 1] != '/') folder.append_char('/');
    return folder;
}

RtString program_file_path() {
    std::vector<char> buffer(4096);
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return RtString();
        if (size_t(n) < buffer.size()) {
            RtString path(buffer.data(), uint32_t(n));
            to_forward_slashes(path);
            return path;
        }
        if (buffer.size() > (1u << 20)) return RtString();
        buffer.resize(buffer.size() * 2);
    }
}

int64_t file_size(const RtString& name) {
    const uint8_t* data = nullptr;
    size_t size = 0;
    if (parse_memory_file_name(name, &data, &size)) return int64_t(size);
    struct stat st;
    if (!stat_path(name, &st) || S_ISDIR(st.st_mode)) {
        set_last_error(kErrNoSuchFile);
        return 0;
    }
    return int64_t(st.st_size);
}

int32_t file_exists(const RtString& path) {
    struct stat st;
    return stat_path(path, &st) && !S_ISDIR(st.st_mode) ? 1 : 0;
}

int32_t directory_exists(const RtString& path) {
    struct stat st;
    return stat_path(path, &st) && S_ISDIR(st.st_mode) ? 1 : 0;
}

int32_t delete_file(const RtString& path) {
    if (path.empty() || is_memory_file_name(path)) return 0;
    return ::unlink(system_path(path).c_str()) == 0 ? 1 : 0;
}

int32_t create_directory(const RtString& path) {
    if (path.empty()) return 0;
    return ::mkdir(system_path(path).c_str(), 0777) == 0 ? 1 : 0;
}

int32_t copy_file(const RtString& source, const RtString& destination) {
    // The source is read whole before the destination is touched, so copying a file onto
    // itself keeps its bytes.
    std::string bytes;
    if (destination.empty() || is_memory_file_name(destination) || !read_source(source, bytes)) return 0;
    DiskFile out;
    if (!out.open_new(system_path(destination).c_str())) return 0;
    return out.write_at(0, bytes.data(), bytes.size()) ? 1 : 0;
}

RtString current_directory() {
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE || buffer.size() > (1u << 20)) return RtString("/");
        buffer.resize(buffer.size() * 2);
    }
    RtString dir(buffer.data());
    to_forward_slashes(dir);
    if (dir.empty() || dir[dir.length() - 1] != '/') dir.append_char('/');
    return dir;
}

int32_t set_current_directory(const RtString& path) {
    if (path.empty()) return 0;
    return ::chdir(system_path(path).c_str()) == 0 ? 1 : 0;
}

int32_t to_forward_slashes(RtString& path) {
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
    if (pat == "*.*") return 1;
    // Greedy scan that remembers the last "*" and retries from one character further on a
    // mismatch: linear in practice, never recursive.
    size_t p = 0, t = 0;
    size_t star = std::string_view::npos, star_text = 0;
    while (t < text.size()) {
        if (p < pat.size() && pat[p] == '*') {
            while (p < pat.size() && pat[p] == '*') ++p;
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
        if (star == std::string_view::npos) return 0;
        p = star;
        t = ++star_text;
    }
    while (p < pat.size() && pat[p] == '*') ++p;
    return p == pat.size() ? 1 : 0;
}

int32_t compare_names(const RtString& a, const RtString& b) {
    std::string_view x = a.view(), y = b.view();
    size_t n = x.size() < y.size() ? x.size() : y.size();
    for (size_t i = 0; i < n; ++i) {
        int cx = uint8_t(lower_ascii(x[i])), cy = uint8_t(lower_ascii(y[i]));
        if (cx != cy) return cx - cy;
    }
    return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}

}  // namespace qnb
