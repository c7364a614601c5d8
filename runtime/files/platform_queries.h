// The system queries behind platform_info, split from the key table so each can be tested
// against a prepared folder or text.
#pragma once

#include <cstdint>
#include <string>

namespace qnb {

// A stable 32-bit machine value folded from the machine identifier file (32 hex digits);
// false when it cannot be read.
bool machine_id_value(const std::string& machine_id_file, uint32_t* value);
// The same folding of an identifier given as text (hex digits only, at least 8).
bool machine_text_value(const std::string& id, uint32_t* value);
// "ID": (machine value, or 0x00FA17ED) XOR 0x194AD2F3 as 8 upper-case hex digits of its
// bytes, least significant first.
std::string machine_id_text(bool known, uint32_t value);
// Battery charge in percent (at most 100) from a power-supply folder such as
// /sys/class/power_supply; 100 when no battery reports a charge.
int32_t battery_percent(const std::string& power_supply_folder);
// The documents folder: XDG_DOCUMENTS_DIR from <config>/user-dirs.dirs, else <home>/Documents;
// "" when there is no home.
std::string documents_folder(const std::string& home, const std::string& config_home);
// The local application-data base: data_home when set, else <home>/.local/share; "" when
// neither is known.
std::string data_home_folder(const std::string& home, const std::string& data_home);
// The user's home folder ($HOME, else the password database).
std::string home_folder();
// Local or UTC time as "YYYY-MM-DD hh:mm:ss".
std::string time_text(int64_t seconds_since_epoch, bool utc);

// This system's answers, from the queries above with its own files and variables.
// The platform's name ("" key).
const char* system_platform_name();
// "ID": the machine value, false when the system keeps none.
bool system_machine_value(uint32_t* value);
// "BATTERY": the charge in percent, 100 without a battery.
int32_t system_battery_percent();
// "DOCUMENTS" and the base of "APPDATA"; "" when unknown.
std::string system_documents_folder();
std::string system_data_home_folder();

}  // namespace qnb
