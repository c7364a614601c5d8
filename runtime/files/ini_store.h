// The INI store: one settings file of sections and keys held in memory. Lookups take a
// default; updates are written back when another file is opened and when the program ends.
#pragma once

#include "runtime/core/rt_string.h"

namespace qnb {

// Writes back the current file if it changed, then reads the named one (a missing file is an
// empty store that write-back will create).
void ini_open(const RtString& file_name);
// The value, or `default_value` when the section or key does not exist (names ignore case;
// the first match wins).
RtString ini_get(const RtString& section, const RtString& key, const RtString& default_value);
// Sets, adds, or with an empty value removes the entry.
void ini_put(const RtString& section, const RtString& key, const RtString& value);
// Writes the file now if it changed (runs by itself at program end).
void ini_write_back();

}  // namespace qnb
