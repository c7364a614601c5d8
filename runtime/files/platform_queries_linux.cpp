// The Linux answers behind platform_info: machine identifier, battery, XDG folders, time.
#include "runtime/files/platform_queries.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace qnb {

namespace {

std::string env_or_empty(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

std::string home_folder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return home;
    if (passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) return entry->pw_dir;
    return "";
}

std::string time_text(int64_t seconds_since_epoch, bool utc) {
    time_t t = time_t(seconds_since_epoch);
    struct tm parts;
    if ((utc ? ::gmtime_r(&t, &parts) : ::localtime_r(&t, &parts)) == nullptr) return "";
    char text[64];
    std::snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d:%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

const char* system_platform_name() { return "LINUX"; }

bool system_machine_value(uint32_t* value) {
    return machine_id_value("/etc/machine-id", value) || machine_id_value("/var/lib/dbus/machine-id", value);
}

int32_t system_battery_percent() { return battery_percent("/sys/class/power_supply"); }

std::string system_documents_folder() { return documents_folder(home_folder(), env_or_empty("XDG_CONFIG_HOME")); }

std::string system_data_home_folder() { return data_home_folder(home_folder(), env_or_empty("XDG_DATA_HOME")); }

}  // namespace qnb
