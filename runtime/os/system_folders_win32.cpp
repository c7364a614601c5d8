// The temporary folder from GetTempPathW (TMP, TEMP, else the user's own).
#include "runtime/os/system_folders.h"

#include <windows.h>

#include "runtime/os/wide_text_win32.h"

namespace qnb::os {

std::string temp_folder() {
    wchar_t buffer[MAX_PATH + 2] = {};
    DWORD length = ::GetTempPathW(MAX_PATH + 1, buffer);
    std::string folder = length > 0 && length <= MAX_PATH + 1 ? utf8_text(buffer, int(length)) : std::string("C:\\");
    if (folder.back() != '\\' && folder.back() != '/') folder.push_back('\\');
    return folder;
}

// GetTempPathW reads TMP first, then TEMP.
const char* temp_folder_variable() { return "TMP"; }

std::string log_file_place() { return temp_folder() + "ErrorLog.txt"; }

}  // namespace qnb::os
