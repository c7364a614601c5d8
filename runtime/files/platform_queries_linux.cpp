// The Linux answers behind platform_info: machine identifier, battery, XDG folders.
#include "runtime/files/platform_queries.h"

#include <cstdlib>
#include <string>

namespace qnb {

namespace {

// An unset variable gives "", which documents_folder and data_home_folder read as not given, so
// they fall back to the defaults built from the home folder.
std::string env_or_empty(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

const char* system_platform_name() { return "LINUX"; }

bool system_machine_value(uint32_t* value) {
    // The D-Bus copy is read only when /etc/machine-id is missing, too short or not hex.
    return machine_id_value("/etc/machine-id", value) || machine_id_value("/var/lib/dbus/machine-id", value);
}

int32_t system_battery_percent() { return battery_percent("/sys/class/power_supply"); }

std::string system_documents_folder() { return documents_folder(home_folder(), env_or_empty("XDG_CONFIG_HOME")); }

std::string system_data_home_folder() { return data_home_folder(home_folder(), env_or_empty("XDG_DATA_HOME")); }

}  // namespace qnb
