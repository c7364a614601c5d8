// Path operations over stat, unlink, rename, mkdir, readdir, getcwd and chdir.
#include "runtime/os/native_paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace qnb::os {

bool path_status(const char* path, PathStatus* status) {
    struct stat st;
    if (::stat(path, &st) != 0) return false;
    status->is_folder = S_ISDIR(st.st_mode);
    status->size = int64_t(st.st_size);
    // For example, 2 seconds and 500 nanoseconds give 2000000500.
    status->modified_ns = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

bool remove_file(const char* path) { return ::unlink(path) == 0; }

bool rename_file(const char* from, const char* to) { return std::rename(from, to) == 0; }

// umask narrows 0777, e.g. to 0755 under 022.
bool make_folder(const char* path) { return ::mkdir(path, 0777) == 0; }

bool folder_entries(const char* path, std::vector<std::string>& names) {
    names.clear();
    DIR* dir = ::opendir(path);
    if (dir == nullptr) return false;
    // Names come in the file system's order, unsorted.
    while (dirent* item = ::readdir(dir)) {
        std::string name = item->d_name;
        if (name != "." && name != "..") names.push_back(std::move(name));
    }
    ::closedir(dir);
    return true;
}

std::string current_folder() {
    std::string buffer(4096, '\0');
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        // ERANGE means the buffer was too small, so it doubles from 4096; after a failed try at 2
        // MB (more than 1 << 20) the result is empty.
        if (errno != ERANGE || buffer.size() > (1u << 20)) return std::string();
        buffer.resize(buffer.size() * 2);
    }
    // getcwd ends the path with '\0' inside the larger buffer; cutting there drops the unused
    // tail.
    buffer.resize(buffer.find('\0'));
    return buffer;
}

bool set_current_folder(const char* path) { return ::chdir(path) == 0; }

}  // namespace qnb::os
