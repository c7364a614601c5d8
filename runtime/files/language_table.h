// The user-interface language: a POSIX locale name ("de_AT.UTF-8") becomes the numeric
// language identifier the runtime's table is keyed by (primary language in the low 10 bits,
// sublanguage above), and that identifier becomes the two-letter code programs see.
#pragma once

#include <cstdint>
#include <string>

namespace qnb {

// 0 for a locale with no identifier ("C", "POSIX", empty, unknown languages).
uint16_t language_id_for_locale(const std::string& locale);
// The code for an identifier; "us" for any identifier not in the table.
const char* language_code(uint16_t language_id);
// The locale that names the interface language: LC_ALL, LC_MESSAGES, then LANG.
std::string interface_locale();

}  // namespace qnb
