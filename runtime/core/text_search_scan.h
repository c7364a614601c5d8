// Raw byte-string search behind the text commands: a vectorised first-and-last-byte filter,
// with scalar fallbacks where vector instructions are missing.
#pragma once

#include <cstdint>

namespace qnb {

// Offset of the first occurrence of needle in haystack, or -1. An empty or missing needle
// gives -1; an empty haystack gives 0 (callers never search an empty remainder).
int64_t find_bytes(const char* haystack, uint32_t haystack_length, const char* needle, uint32_t needle_length);

// Offset of the last occurrence that begins at or before last_start, or -1. An empty or
// missing needle gives -1.
int64_t find_bytes_reverse(const char* haystack, uint32_t haystack_length, const char* needle,
                           uint32_t needle_length, uint32_t last_start);

// The instruction sets the kernels may use: the best the processor has, or narrower, so
// that tests reach every path on any machine.
enum class SearchKernels { best, sse2, portable };
void limit_search_kernels(SearchKernels kernels);

}  // namespace qnb
