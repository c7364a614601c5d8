// The system-neutral queries behind platform_info: each reads the files or text it is given.
#include "runtime/files/platform_queries.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/os/native_paths.h"

namespace qnb {

namespace {

// Reads up to the first line feed and trims trailing carriage returns, spaces and line feeds; a
// file that cannot be opened gives "", which callers treat as no value.
std::string first_line(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\n')) line.pop_back();
    return line;
}

}  // namespace

bool machine_id_value(const std::string& machine_id_file, uint32_t* value) {
    return machine_text_value(first_line(machine_id_file), value);
}

bool machine_text_value(const std::string& id, uint32_t* value) {
    if (id.size() < 8) return false;
    // XOR of the identifier's 32-bit words: stable for the machine, spread over all digits.
    uint32_t folded = 0;
    // Only whole groups of 8 digits are folded, and characters past the last full group are not
    // checked. Example: "0000000100000002" gives the words 1 and 2, which fold to 3.
    for (size_t word = 0; word + 8 <= id.size(); word += 8) {
        uint32_t part = 0;
        for (size_t i = word; i < word + 8; ++i) {
            char c = id[i];
            int digit = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                                        : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
            // One non-hex character in a folded group fails the whole identifier before *value is
            // written.
            if (digit < 0) return false;
            part = part << 4 | uint32_t(digit);
        }
        folded ^= part;
    }
    *value = folded;
    return true;
}

std::string machine_id_text(bool known, uint32_t value) {
    uint32_t id = (known ? value : 0x00FA17EDu) ^ 0x194AD2F3u;
    char text[9];
    // Bytes are printed lowest first, so an id of 0x12345678 becomes "78563412"; the nine chars
    // hold the eight digits and the terminator.
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", id & 0xFF, (id >> 8) & 0xFF, (id >> 16) & 0xFF, id >> 24);
    return text;
}

int32_t battery_percent(const std::string& power_supply_folder) {
    std::vector<std::string> names;
    // An unreadable folder counts as having no battery.
    if (!os::folder_entries(power_supply_folder.c_str(), names)) return 100;
    int32_t result = 100;
    bool found = false;
    for (const std::string& name : names) {
        std::string base = power_supply_folder + "/" + name;
        if (first_line(base + "/type") != "Battery") continue;
        std::string capacity = first_line(base + "/capacity");
        if (capacity.empty()) continue;
        char* end = nullptr;
        long percent = std::strtol(capacity.c_str(), &end, 10);
        // Entries with no leading digits or a negative charge are skipped.
        if (end == capacity.c_str() || percent < 0) continue;
        // With several batteries the emptiest one is what the user has to worry about.
        int32_t value = percent > 100 ? 100 : int32_t(percent);
        // Example: batteries reading 80 and 35 give 35, and a reading of 120 counts as 100.
        if (!found || value < result) result = value;
        found = true;
    }
    return result;
}

std::string documents_folder(const std::string& home, const std::string& config_home) {
    // A given config_home wins; otherwise ~/.config is used, and with neither no settings file is
    // read.
    std::string config = !config_home.empty() ? config_home : (home.empty() ? "" : home + "/.config");
    if (!config.empty()) {
        std::ifstream in(config + "/user-dirs.dirs");
        std::string line;
        const std::string key = "XDG_DOCUMENTS_DIR=";
        while (std::getline(in, line)) {
            if (line.compare(0, key.size(), key) != 0) continue;
            std::string value = line.substr(key.size());
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
            // "$HOME" at the start is replaced, so "$HOME/Papers/" with home /home/u gives
            // /home/u/Papers; with no home the search ends with "".
            if (value.compare(0, 5, "$HOME") == 0) {
                if (home.empty()) break;
                value = home + value.substr(5);
            }
            // Only an absolute path is taken; a relative value lets later lines of the file be
            // tried.
            if (!value.empty() && value[0] == '/') {
                while (value.size() > 1 && value.back() == '/') value.pop_back();
                return value;
            }
        }
    }
    return home.empty() ? "" : home + "/Documents";
}

std::string data_home_folder(const std::string& home, const std::string& data_home) {
    // A relative data_home is ignored in favour of the home-based default.
    if (!data_home.empty() && data_home[0] == '/') return data_home;
    return home.empty() ? "" : home + "/.local/share";
}

}  // namespace qnb
