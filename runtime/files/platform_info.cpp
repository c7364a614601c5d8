// platform_info's key table and the environment commands.
#include "runtime/files/platform_info.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include "runtime/files/language_table.h"
#include "runtime/files/platform_glext.h"
#include "runtime/files/platform_queries.h"
#include "runtime/os/environment.h"
#include "runtime/os/native_paths.h"
#include "runtime/os/system_folders.h"

namespace qnb {

namespace {

// Null until register_program_info supplies them.
ProgramTextFunction g_compiled = nullptr;
ProgramTextFunction g_host_id = nullptr;
ProgramTextFunction g_version = nullptr;

const RtString kNoData("NO_DATA");

// A missing function and a null text both give NO_DATA.
RtString program_text(ProgramTextFunction source) {
    const char* text = source != nullptr ? source() : nullptr;
    return text != nullptr ? RtString(text) : kNoData;
}

// Creates the folder and any missing parents; true when it exists afterwards.
bool make_folders(const std::string& path) {
    os::PathStatus st;
    // An existing path ends the recursion; a plain file of that name means failure.
    if (os::path_status(path.c_str(), &st)) return st.is_folder;
    size_t slash = path.find_last_of('/');
    // Parents come first through the recursion; slash > 0 keeps "/x" from recursing into an empty
    // path.
    if (slash != std::string::npos && slash > 0 && !make_folders(path.substr(0, slash))) return false;
    // Made here or by someone else meanwhile: either way it is there.
    return os::make_folder(path.c_str()) || (os::path_status(path.c_str(), &st) && st.is_folder);
}

RtString temp_answer() {
    const char* temp = std::getenv("TEMP");
    if (temp != nullptr && temp[0] != '\0') return RtString(temp);
    // The system's temporary folder stands in when TEMP is not set.
    std::string folder = os::temp_folder();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return RtString(folder);
}

}  // namespace

// Each call replaces all three functions; passing null makes that key answer NO_DATA.
void register_program_info(ProgramTextFunction compiled, ProgramTextFunction host_id, ProgramTextFunction version) {
    g_compiled = compiled;
    g_host_id = host_id;
    g_version = version;
}

RtString platform_info(const RtString& key) {
    // The upper-cased copy serves only for matching keys.
    std::string upper = key.str();
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    }
    if (upper.empty()) return RtString(system_platform_name());
    if (upper == "DEVICE") return RtString("DESKTOP");
    // Only the first six characters are compared; a shorter key simply fails the comparison.
    if (upper.compare(0, 6, "GLEXT:") == 0) {
        // The function name keeps the case the caller gave.
        return RtString(gl_entry_point_available(key.c_str() + 6) ? "1" : "0");
    }
    if (upper == "ID") {
        uint32_t value = 0;
        bool known = system_machine_value(&value);
        return RtString(machine_id_text(known, value));
    }
    if (upper == "TIME" || upper == "UTCTIME") {
        // Both keys read the current time. The flag asks time_text for UTC only with UTCTIME, and
        // empty text becomes NO_DATA.
        std::string text = time_text(int64_t(std::time(nullptr)), upper == "UTCTIME");
        return text.empty() ? kNoData : RtString(text);
    }
    if (upper == "BATTERY") return RtString(std::to_string(system_battery_percent()));
    if (upper == "COMPILED") return program_text(g_compiled);
    if (upper == "HOSTID") return program_text(g_host_id);
    if (upper == "VERSION") return program_text(g_version);
    // The interface locale is mapped to a language id and then to that language's code text.
    if (upper == "LOCALE") return RtString(language_code(language_id_for_locale(interface_locale())));
    if (upper == "DOCUMENTS") {
        std::string folder = system_documents_folder();
        return folder.empty() ? kNoData : RtString(folder);
    }
    if (upper == "APPDATA") {
        std::string base = system_data_home_folder();
        if (base.empty()) return kNoData;
        std::string folder = base + "/Quenbit";
        // The folder under the data home is created on demand; its path is answered whether or not
        // creation succeeded.
        make_folders(folder);
        return RtString(folder);
    }
    if (upper == "TEMP") return temp_answer();
    return kNoData;
}

RtString get_environment(const RtString& name) {
    if (name.empty()) {
        RtString all;
        // Each entry gets its own newline, so the text ends with one unless the environment is
        // empty.
        for (const std::string& entry : os::environment_entries()) {
            all.append(entry.c_str());
            all.append_char('\n');
        }
        return all;
    }
    const char* value = std::getenv(name.c_str());
    // An unset variable and one set to empty text both give the empty string.
    return value != nullptr ? RtString(value) : RtString();
}

void set_environment(const RtString& name, const RtString& value) {
    // A name with "=" or no name at all cannot be an entry; ignore it.
    if (name.empty() || name.view().find('=') != std::string_view::npos) return;
    if (value.empty()) {
        os::remove_environment_variable(name.c_str());
    } else {
        os::set_environment_variable(name.c_str(), value.c_str());
    }
}

}  // namespace qnb
