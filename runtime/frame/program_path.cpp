// The running program's path and folder.
#include "runtime/frame/program_path.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

namespace qnb {

std::string program_path() {
    std::vector<char> buffer(4096);
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return std::string();
        if (size_t(n) < buffer.size()) {
            std::string path(buffer.data(), size_t(n));
            std::replace(path.begin(), path.end(), '\\', '/');
            return path;
        }
        buffer.resize(buffer.size() * 2);  // the path filled the buffer: it may be cut short
    }
}

std::string folder_of_path(std::string_view path) {
    std::string folder(path);
    std::replace(folder.begin(), folder.end(), '\\', '/');
    size_t cut = folder.rfind('/');
    if (cut == std::string::npos) return std::string();
    // A program in the root folder keeps "/" rather than an empty folder.
    if (cut == 0) return "/";
    folder.resize(cut);
    return folder;
}

std::string program_folder() { return folder_of_path(program_path()); }

}  // namespace qnb
