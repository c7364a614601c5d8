// The text search commands.
#include "runtime/core/text_search.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "runtime/core/text_search_scan.h"

namespace qnb {

int32_t find_text(const RtString& haystack, const RtString& needle, int32_t start) {
    if (start < 0) start = 0;  // a search never begins before the text
    if (uint32_t(start) >= haystack.length() || needle.empty()) return -1;
    int64_t found =
        find_bytes(haystack.c_str() + start, haystack.length() - uint32_t(start), needle.c_str(), needle.length());
    return found < 0 ? -1 : int32_t(found + start);
}

int32_t find_text_reverse(const RtString& haystack, const RtString& needle, int32_t start) {
    if (needle.empty()) return -1;
    if (start < 0) {
        int64_t from_end = int64_t(haystack.length()) - needle.length();
        if (from_end < 0) return -1;
        start = int32_t(from_end);
    }
    return int32_t(find_bytes_reverse(haystack.c_str(), haystack.length(), needle.c_str(), needle.length(),
                                      uint32_t(start)));
}

RtString replace_text(const RtString& source, const RtString& find, const RtString& replacement) {
    if (find.empty() || source.empty()) return source;
    const uint32_t find_length = find.length();
    const uint32_t repl_length = replacement.length();
    const char* const text = source.c_str();
    const uint32_t text_length = source.length();

    if (find_length == repl_length) {
        // The scan resumes after each inserted text, over bytes the source still holds: the
        // result is the source with the matches overwritten.
        RtString result(source.view());
        uint32_t s = 0;
        while (s < text_length) {
            const int64_t found = find_bytes(text + s, text_length - s, find.c_str(), find_length);
            if (found < 0) break;
            s += uint32_t(found);
            std::memcpy(result.data() + s, replacement.c_str(), repl_length);
            s += find_length;
        }
        return result;
    }

    // With differing lengths the scan resumes inside the inserted text (or before it, when
    // the find text is the longer one), so a match may begin in bytes already written. Those
    // bytes, always fewer than find_length, are taken back from the end of the result into
    // `carry`; the text still to scan is carry followed by the source from s on. A match that
    // begins in carry ends in the source within find_length - 1 bytes, so a small window of
    // carry and the source's next bytes finds it; every match costs only its own bytes.
    RtString result;
    result.reserve(text_length, false);
    auto put = [&result](const char* bytes, size_t count) {
        const uint64_t needed = uint64_t(result.length()) + count;
        if (needed >= result.capacity()) {
            // Doubling keeps many growing replacements linear; realloc moves large blocks by
            // remapping pages.
            result.reserve(uint32_t(std::min<uint64_t>(std::max<uint64_t>(needed, 2ull * result.capacity()),
                                                       UINT32_MAX - 64)),
                           true);
        }
        result.append(bytes, uint32_t(count));
    };
    std::string carry, window;
    uint32_t s = 0;
    while (!carry.empty() || s < text_length) {
        int64_t in_carry = -1;
        if (!carry.empty()) {
            window.assign(carry);
            window.append(text + s, std::min<uint32_t>(find_length - 1, text_length - s));
            in_carry = find_bytes(window.data(), uint32_t(window.size()), find.c_str(), find_length);
        }
        if (in_carry >= 0) {
            put(carry.data(), size_t(in_carry));
            s += find_length - uint32_t(carry.size() - size_t(in_carry));
        } else {
            put(carry.data(), carry.size());
            const int64_t found =
                s < text_length ? find_bytes(text + s, text_length - s, find.c_str(), find_length) : -1;
            if (found < 0) break;
            put(text + s, size_t(found));
            s += uint32_t(found) + find_length;
        }
        const int64_t pos = int64_t(result.length());
        put(replacement.c_str(), repl_length);
        const int64_t a = std::max<int64_t>(0, pos + int64_t(repl_length) - int64_t(find_length) + 1);
        carry.assign(result.c_str() + a, size_t(result.length() - a));
        result.set_length(uint32_t(a));
    }
    put(text + s, text_length - s);
    return result;
}

}  // namespace qnb
