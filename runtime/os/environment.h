// The process's environment variables.
#pragma once

#include <string>
#include <vector>

namespace qnb::os {

// Every entry as "NAME=value", in the system's order.
std::vector<std::string> environment_entries();
void set_environment_variable(const char* name, const char* value);
void remove_environment_variable(const char* name);

}  // namespace qnb::os
