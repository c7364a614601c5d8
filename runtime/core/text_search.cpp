// Boyer-Moore-Horspool search and the commands built on it.
#include "runtime/core/text_search.h"

#include <cstring>
#include <string>

namespace qnb {

int64_t horspool_search(const char* haystack, uint32_t len, const char* needle, uint32_t n) {
    if (needle == nullptr || n == 0) return -1;
    if (len == 0) return 0;
    if (len < n) return -1;
    if (len == n) return std::memcmp(haystack, needle, n) == 0 ? 0 : -1;

    uint32_t shift[256];
    for (uint32_t& s : shift) s = n;
    const auto* nd = reinterpret_cast<const unsigned char*>(needle);
    const auto* hs = reinterpret_cast<const unsigned char*>(haystack);
    for (uint32_t i = 0; i + 1 < n; ++i) shift[nd[i]] = n - 1 - i;

    const unsigned char last = nd[n - 1];
    uint64_t at = 0;
    while (at + n <= len) {
        unsigned char tail = hs[at + n - 1];
        if (tail == last) {
            // The rest from right to left.
            uint32_t i = n - 1;
            while (i > 0 && hs[at + i - 1] == nd[i - 1]) --i;
            if (i == 0) return int64_t(at);
        }
        at += shift[tail];
    }
    return -1;
}

int32_t find_text(const RtString& haystack, const RtString& needle, int32_t start) {
    if (start < 0) start = 0;  // a search never begins before the text
    if (uint32_t(start) >= haystack.length() || needle.empty()) return -1;
    int64_t found = horspool_search(haystack.c_str() + start, haystack.length() - uint32_t(start),
                                    needle.c_str(), needle.length());
    return found < 0 ? -1 : int32_t(found + start);
}

int32_t find_text_reverse(const RtString& haystack, const RtString& needle, int32_t start) {
    if (needle.empty()) return -1;
    if (start < 0) {
        int64_t from_end = int64_t(haystack.length()) - needle.length();
        if (from_end < 0) return -1;
        start = int32_t(from_end);
    }
    int32_t result = -1;
    uint32_t at = 0;
    while (at < haystack.length()) {
        int64_t found = horspool_search(haystack.c_str() + at, haystack.length() - at,
                                        needle.c_str(), needle.length());
        if (found < 0) break;
        int64_t pos = int64_t(at) + found;
        if (pos > start) break;
        result = int32_t(pos);
        at = uint32_t(pos) + 1;  // occurrences may overlap
    }
    return result;
}

RtString replace_text(const RtString& source, const RtString& find, const RtString& replacement) {
    if (find.empty() || source.empty()) return source;
    const uint32_t find_length = find.length();
    const uint32_t repl_length = replacement.length();
    // The result is kept as two parts: `done` holds result bytes before the scan position and
    // `rest` (from `r` on) the bytes from the scan position to the end. After a replacement
    // the scan may resume inside the inserted text or before it (find longer than the
    // replacement); those bytes move from the end of `done` back in front of `rest`. At most
    // find_length - 1 bytes move back a match, and the match just consumed find_length bytes
    // of `rest`, so there is always room in front of `r`. Every match costs only its own
    // bytes, instead of a copy of the whole text.
    std::string done;
    std::string rest(source.view());
    size_t r = 0;
    done.reserve(rest.size());
    while (r < rest.size()) {
        int64_t found = horspool_search(rest.data() + r, uint32_t(rest.size() - r), find.c_str(), find_length);
        if (found < 0) break;
        done.append(rest, r, size_t(found));
        const int64_t pos = int64_t(done.size());
        done.append(replacement.c_str(), repl_length);
        r += size_t(found) + find_length;
        int64_t a;
        if (find_length == 1 && repl_length == 1) {
            a = pos + 1;
        } else if (find_length == repl_length) {
            a = pos + find_length;
        } else {
            a = pos + int64_t(repl_length) - int64_t(find_length) + 1;
            if (a < 0) a = 0;
        }
        const size_t back = done.size() - size_t(a);
        r -= back;
        std::memcpy(rest.data() + r, done.data() + a, back);
        done.resize(size_t(a));
    }
    done.append(rest, r, std::string::npos);
    return RtString(std::string_view(done));
}

}  // namespace qnb
