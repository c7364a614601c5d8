// The browser's answers behind platform_info. The page's home folder is the one kept across
// visits (IndexedDB), so the documents and application-data folders live there. (Not named
// platform_queries_emscripten.cpp: that name would stand in for the shared queries in
// platform_queries.cpp and platform_queries_posix.cpp, which the browser uses as they are.)
#include "runtime/files/platform_queries.h"
#include "runtime/os/native_paths.h"

namespace qnb {

const char* system_platform_name() { return "WEB"; }

// A page is not told which machine it runs on.
bool system_machine_value(uint32_t*) { return false; }

// The battery is known to a page only in some browsers, and only later, through a promise.
int32_t system_battery_percent() { return 100; }

// A first visit starts with an empty home folder: the documents folder is made there, so a
// program can save into it as it saves into the documents folder of a desktop.
std::string system_documents_folder() {
    std::string folder = documents_folder(home_folder(), "");
    if (!folder.empty()) os::make_folder(folder.c_str());
    return folder;
}

std::string system_data_home_folder() { return data_home_folder(home_folder(), ""); }

}  // namespace qnb
