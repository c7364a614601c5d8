// The temporary folder is $TMPDIR, else "/tmp/".
#include "runtime/os/system_folders.h"

#include <cstdlib>

namespace qnb::os {

std::string temp_folder() {
    const char* dir = std::getenv(temp_folder_variable());
    // An empty TMPDIR counts as unset. The folder is never empty, so `back()` below is valid.
    std::string folder(dir != nullptr && dir[0] != '\0' ? dir : "/tmp/");
    // A trailing slash is added when missing, so "/var/tmp" becomes "/var/tmp/" and names can be
    // appended.
    if (folder.back() != '/') folder.push_back('/');
    return folder;
}

const char* temp_folder_variable() { return "TMPDIR"; }

std::string log_file_place() { return temp_folder() + "ErrorLog.txt"; }

}  // namespace qnb::os
