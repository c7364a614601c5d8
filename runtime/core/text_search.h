// Substring search commands: find_text, find_text_reverse and replace_text, on the byte
// search of text_search_scan.h.
#pragma once

#include <cstdint>

#include "runtime/core/rt_string.h"

namespace qnb {

// Position of the first occurrence at or after start, or -1 (start < 0 counts as 0).
int32_t find_text(const RtString& haystack, const RtString& needle, int32_t start);
// Position of the last occurrence that begins at or before start; start < 0 means
// length - needle length. -1 when there is none.
int32_t find_text_reverse(const RtString& haystack, const RtString& needle, int32_t start);
// Replaces every occurrence; with differing lengths the scan resumes one byte after the
// inserted text's start + its length - the find length, so matches the replacement forms
// with the following text are replaced too.
RtString replace_text(const RtString& source, const RtString& find, const RtString& replacement);

}  // namespace qnb
