// The Windows answers behind platform_info: the machine GUID Windows keeps in the registry, the
// power status, the known folders, and the C runtime's time conversions.
#include "runtime/files/platform_queries.h"

#include <windows.h>
#include <knownfolders.h>  // Required for: FOLDERID_Documents, FOLDERID_LocalAppData, FOLDERID_Profile
#include <shlobj.h>        // Required for: SHGetKnownFolderPath

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "runtime/os/wide_text_win32.h"

namespace qnb {

namespace {

std::string known_folder(const KNOWNFOLDERID& id) {
    PWSTR path = nullptr;
    std::string folder;
    // The result is "" when the shell has no such folder; on success the wide path is converted to
    // UTF-8.
    if (SUCCEEDED(::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)) && path != nullptr) {
        folder = os::utf8_text(path);
    }
    ::CoTaskMemFree(path);
    return folder;
}

}  // namespace

std::string home_folder() {
    std::string profile = known_folder(FOLDERID_Profile);
    // The profile known folder wins over USERPROFILE; with neither, the result is "".
    if (!profile.empty()) return profile;
    const wchar_t* variable = ::_wgetenv(L"USERPROFILE");
    return variable != nullptr ? os::utf8_text(variable) : "";
}

std::string time_text(int64_t seconds_since_epoch, bool utc) {
    __time64_t t = __time64_t(seconds_since_epoch);
    struct tm parts {};
    // Both secure conversions return nonzero on a time they cannot convert, which gives "".
    // Example: 0 seconds in UTC formats as "1970-01-01 00:00:00".
    if ((utc ? ::_gmtime64_s(&parts, &t) : ::_localtime64_s(&parts, &t)) != 0) return "";
    char text[64];
    std::snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d:%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

const char* system_platform_name() { return "WINDOWS"; }

bool system_machine_value(uint32_t* value) {
    // Set up by Windows at installation: "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx".
    wchar_t guid[64] = {};
    // The size is in bytes and one wide character short of the buffer, so the zeroed last
    // character stays a terminator: 126 bytes for 64 characters.
    DWORD size = sizeof guid - sizeof(wchar_t);
    // RRF_SUBKEY_WOW6464KEY reads the 64-bit registry view, so a 32-bit build sees the same value.
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Cryptography", L"MachineGuid",
                       RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY, nullptr, guid, &size) != ERROR_SUCCESS) {
        return false;
    }
    std::string digits;
    for (char c : os::utf8_text(guid)) {
        // Dashes and braces are dropped, leaving the 32 hex digits that fold as four 8-digit
        // words.
        if (c != '-' && c != '{' && c != '}') digits.push_back(c);
    }
    return machine_text_value(digits, value);
}

int32_t system_battery_percent() {
    SYSTEM_POWER_STATUS power{};
    constexpr BYTE kNoBattery = 128;
    constexpr BYTE kUnknownPercent = 255;
    // 128 in BatteryFlag means no system battery and 255 an unknown charge; both report 100, as a
    // machine without a battery does.
    if (!::GetSystemPowerStatus(&power) || (power.BatteryFlag & kNoBattery) != 0 ||
        power.BatteryLifePercent == kUnknownPercent) {
        return 100;
    }
    return power.BatteryLifePercent > 100 ? 100 : int32_t(power.BatteryLifePercent);
}

std::string system_documents_folder() { return known_folder(FOLDERID_Documents); }

std::string system_data_home_folder() { return known_folder(FOLDERID_LocalAppData); }

}  // namespace qnb
