// The running program's path and folder.
#include "runtime/frame/program_path.h"

#include <algorithm>

#include "runtime/os/program_identity.h"

namespace qnb {

std::string program_path() {
    std::string path = os::program_file();
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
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
