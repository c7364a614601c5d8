// Where the system wants temporary files, and with them the runtime's log.
#pragma once

#include <string>

namespace qnb::os {

// The temporary folder, ending in the system's separator.
std::string temp_folder();
// The environment variable that moves the temporary folder: TMPDIR, TMP on Windows.
const char* temp_folder_variable();
// Full path of the runtime's log: the temporary folder + "ErrorLog.txt".
std::string log_file_place();

}  // namespace qnb::os
