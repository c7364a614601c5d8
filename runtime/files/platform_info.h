// Platform information: one query by key that always answers with text, and the process
// environment. The build stamp, host identifier and version come from the program.
#pragma once

#include "runtime/core/rt_string.h"

namespace qnb {

// Keys ignore case: "" (platform name), "DEVICE", "GLEXT:<name>", "ID", "TIME", "UTCTIME",
// "BATTERY", "COMPILED", "HOSTID", "VERSION", "LOCALE", "DOCUMENTS", "APPDATA", "TEMP".
// "NO_DATA" for an unknown key or when the system cannot answer.
RtString platform_info(const RtString& key);
// The variable's value, or "" when unset; an empty name lists every entry as
// "name=value\n".
RtString get_environment(const RtString& name);
// Sets name=value; an empty value removes the variable.
void set_environment(const RtString& name, const RtString& value);

// The three texts only the compiled program knows. Each function returns a text that stays
// valid (a literal); an unregistered one answers "NO_DATA".
using ProgramTextFunction = const char* (*)();
void register_program_info(ProgramTextFunction compiled, ProgramTextFunction host_id,
                           ProgramTextFunction version);

}  // namespace qnb

// The build stamp in the form "COMPILED" answers: "Dec  5 2026-09:11:34".
#define QNB_BUILD_STAMP __DATE__ "-" __TIME__
