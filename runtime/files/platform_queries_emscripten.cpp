// The browser's answers behind platform_info. The page's home folder is the one kept across
// visits (IndexedDB), so the documents and application-data folders live there.
#include "runtime/files/platform_queries.h"

namespace qnb {

const char* system_platform_name() { return "WEB"; }

// A page is not told which machine it runs on.
bool system_machine_value(uint32_t*) { return false; }

// The battery is known to a page only in some browsers, and only later, through a promise.
int32_t system_battery_percent() { return 100; }

std::string system_documents_folder() { return documents_folder(home_folder(), ""); }

std::string system_data_home_folder() { return data_home_folder(home_folder(), ""); }

}  // namespace qnb
