// The search kernels and the choice between them. The filter compares the needle's first
// and last bytes against 16 or 32 haystack positions at once and checks the middle only
// where both agree; on x86-64 SSE2 is always there and AVX2 is used when the processor has
// it. Elsewhere short needles are found with memchr on the first byte and long ones with a
// skip search on byte pairs.
#include "runtime/core/text_search_scan.h"

#include <algorithm>
#include <bit>
#include <cstring>  // Required for: memchr, memrchr, memcmp, memset

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>  // Required for: SSE2 and AVX2 intrinsics
#define QNB_SEARCH_X86 1
#else
#define QNB_SEARCH_X86 0
#endif

namespace qnb {

namespace {

using Byte = unsigned char;

// Without vector instructions, needles longer than this go through the pair skip search,
// whose shifts grow with the needle, instead of memchr on the first byte. The vector filter
// outruns the skip search at every length on ordinary text: its loads stream, while each
// skip waits for the table lookup of the one before.
constexpr uint32_t kLongNeedle = 32;

// The bytes between the first and the last, once those two are known to match.
inline bool middle_matches(const Byte* at, const Byte* needle, uint32_t n) {
    return n <= 2 || std::memcmp(at + 1, needle + 1, n - 2) == 0;
}

// Candidates from..last (inclusive), ascending.
int64_t scan_forward(const Byte* hs, uint64_t from, uint64_t last, const Byte* nd, uint32_t n) {
    const Byte first = nd[0], final_byte = nd[n - 1];
    while (from <= last) {
        const void* hit = std::memchr(hs + from, first, size_t(last - from + 1));
        if (hit == nullptr) return -1;
        const uint64_t at = uint64_t(static_cast<const Byte*>(hit) - hs);
        if (hs[at + n - 1] == final_byte && middle_matches(hs + at, nd, n)) return int64_t(at);
        from = at + 1;
    }
    return -1;
}

// The last position <= last holding byte, or null.
const Byte* last_byte_at_or_before(const Byte* hs, Byte byte, uint64_t last) {
#if defined(__GLIBC__)
    return static_cast<const Byte*>(memrchr(hs, byte, size_t(last + 1)));
#else
    for (uint64_t i = last + 1; i > 0; --i)
        if (hs[i - 1] == byte) return hs + i - 1;
    return nullptr;
#endif
}

// Candidates 0..last (inclusive), descending; last < 0 means none.
int64_t scan_reverse(const Byte* hs, int64_t last, const Byte* nd, uint32_t n) {
    const Byte first = nd[0], final_byte = nd[n - 1];
    while (last >= 0) {
        const Byte* hit = last_byte_at_or_before(hs, first, uint64_t(last));
        if (hit == nullptr) return -1;
        const int64_t at = hit - hs;
        if (hs[at + n - 1] == final_byte && middle_matches(hs + at, nd, n)) return at;
        last = at - 1;
    }
    return -1;
}

// Skip search on the window's last two bytes: the shift moves the rightmost earlier
// occurrence of that pair in the needle under it, or the whole needle but one byte past it
// when the pair does not occur. Pairs are hashed into the table; a collision only makes a
// shift smaller, never unsafe. Needs n >= 3.
int64_t pair_skip_forward(const Byte* hs, uint64_t len, const Byte* nd, uint32_t n) {
    constexpr uint32_t kTableSize = 4096;
    auto hash = [](Byte a, Byte b) { return (uint32_t(a) << 4 ^ b) & (kTableSize - 1); };
    Byte shift[kTableSize];
    std::memset(shift, int(std::min<uint32_t>(n - 1, 255)), sizeof shift);
    for (uint32_t i = 0; i + 2 < n; ++i) shift[hash(nd[i], nd[i + 1])] = Byte(std::min<uint32_t>(n - 2 - i, 255));
    // The needle's own last pair marks a candidate (shift 0); after checking one, the step is
    // what that pair's entry held before.
    const uint32_t final_pair = hash(nd[n - 2], nd[n - 1]);
    const uint32_t after_candidate = shift[final_pair];
    shift[final_pair] = 0;
    const uint64_t last = len - n;
    for (uint64_t at = 0; at <= last;) {
        uint32_t step = shift[hash(hs[at + n - 2], hs[at + n - 1])];
        if (step == 0) {
            if (std::memcmp(hs + at, nd, n) == 0) return int64_t(at);
            step = after_candidate;
        }
        at += step;
    }
    return -1;
}

#if QNB_SEARCH_X86

// A block's mask has one bit per candidate position whose first and last bytes match; these
// check the candidates lowest or highest first and give the position of a whole match.
inline int64_t first_match_in(uint32_t mask, int64_t block, const Byte* hs, const Byte* nd, uint32_t n) {
    for (; mask != 0; mask &= mask - 1) {
        const int64_t at = block + std::countr_zero(mask);
        if (middle_matches(hs + at, nd, n)) return at;
    }
    return -1;
}

inline int64_t last_match_in(uint32_t mask, int64_t block, const Byte* hs, const Byte* nd, uint32_t n) {
    for (; mask != 0; mask &= ~(0x80000000u >> std::countl_zero(mask))) {
        const int64_t at = block + 31 - std::countl_zero(mask);
        if (middle_matches(hs + at, nd, n)) return at;
    }
    return -1;
}

inline uint32_t block_mask_sse2(const Byte* at, uint32_t n, __m128i first, __m128i final_byte) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + n - 1));
    return uint32_t(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, final_byte))));
}

int64_t filter_forward_sse2(const Byte* hs, uint64_t last, const Byte* nd, uint32_t n) {
    const __m128i first = _mm_set1_epi8(char(nd[0])), final_byte = _mm_set1_epi8(char(nd[n - 1]));
    int64_t p = 0;
    for (int64_t found; p + 15 <= int64_t(last); p += 16)
        if ((found = first_match_in(block_mask_sse2(hs + p, n, first, final_byte), p, hs, nd, n)) >= 0) return found;
    return scan_forward(hs, uint64_t(p), last, nd, n);
}

int64_t filter_reverse_sse2(const Byte* hs, uint64_t last, const Byte* nd, uint32_t n) {
    const __m128i first = _mm_set1_epi8(char(nd[0])), final_byte = _mm_set1_epi8(char(nd[n - 1]));
    int64_t p = int64_t(last) - 15;  // the block covers p..p+15
    for (int64_t found; p >= 0; p -= 16)
        if ((found = last_match_in(block_mask_sse2(hs + p, n, first, final_byte), p, hs, nd, n)) >= 0) return found;
    return scan_reverse(hs, p + 15, nd, n);
}

__attribute__((target("avx2"))) inline uint32_t block_mask_avx2(const Byte* at, uint32_t n, __m256i first,
                                                                  __m256i final_byte) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + n - 1));
    return uint32_t(
        _mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(a, first), _mm256_cmpeq_epi8(b, final_byte))));
}

__attribute__((target("avx2"))) int64_t filter_forward_avx2(const Byte* hs, uint64_t last, const Byte* nd,
                                                            uint32_t n) {
    const __m256i first = _mm256_set1_epi8(char(nd[0])), final_byte = _mm256_set1_epi8(char(nd[n - 1]));
    int64_t p = 0;
    for (int64_t found; p + 31 <= int64_t(last); p += 32)
        if ((found = first_match_in(block_mask_avx2(hs + p, n, first, final_byte), p, hs, nd, n)) >= 0) return found;
    return scan_forward(hs, uint64_t(p), last, nd, n);
}

__attribute__((target("avx2"))) int64_t filter_reverse_avx2(const Byte* hs, uint64_t last, const Byte* nd,
                                                            uint32_t n) {
    const __m256i first = _mm256_set1_epi8(char(nd[0])), final_byte = _mm256_set1_epi8(char(nd[n - 1]));
    int64_t p = int64_t(last) - 31;  // the block covers p..p+31
    for (int64_t found; p >= 0; p -= 32)
        if ((found = last_match_in(block_mask_avx2(hs + p, n, first, final_byte), p, hs, nd, n)) >= 0) return found;
    return scan_reverse(hs, p + 31, nd, n);
}

bool has_avx2() {
    static const bool available = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return available;
}

#endif

SearchKernels g_kernels = SearchKernels::best;

int64_t filter_forward(const Byte* hs, uint64_t last, const Byte* nd, uint32_t n) {
#if QNB_SEARCH_X86
    if (g_kernels == SearchKernels::best && has_avx2()) return filter_forward_avx2(hs, last, nd, n);
    if (g_kernels != SearchKernels::portable) return filter_forward_sse2(hs, last, nd, n);
#endif
    if (n > kLongNeedle) return pair_skip_forward(hs, last + n, nd, n);
    return scan_forward(hs, 0, last, nd, n);
}

int64_t filter_reverse(const Byte* hs, uint64_t last, const Byte* nd, uint32_t n) {
#if QNB_SEARCH_X86
    if (g_kernels == SearchKernels::best && has_avx2()) return filter_reverse_avx2(hs, last, nd, n);
    if (g_kernels != SearchKernels::portable) return filter_reverse_sse2(hs, last, nd, n);
#endif
    return scan_reverse(hs, int64_t(last), nd, n);
}

}  // namespace

void limit_search_kernels(SearchKernels kernels) { g_kernels = kernels; }

int64_t find_bytes(const char* haystack, uint32_t len, const char* needle, uint32_t n) {
    if (needle == nullptr || n == 0) return -1;
    if (len == 0) return 0;
    if (len < n) return -1;
    const auto* hs = reinterpret_cast<const Byte*>(haystack);
    const auto* nd = reinterpret_cast<const Byte*>(needle);
    if (n == 1) {
        const void* hit = std::memchr(hs, nd[0], len);
        return hit == nullptr ? -1 : static_cast<const Byte*>(hit) - hs;
    }
    return filter_forward(hs, len - n, nd, n);
}

int64_t find_bytes_reverse(const char* haystack, uint32_t len, const char* needle, uint32_t n,
                           uint32_t last_start) {
    if (needle == nullptr || n == 0 || len < n) return -1;
    const auto* hs = reinterpret_cast<const Byte*>(haystack);
    const auto* nd = reinterpret_cast<const Byte*>(needle);
    const uint64_t last = std::min<uint64_t>(last_start, len - n);
    if (n == 1) {
        const Byte* hit = last_byte_at_or_before(hs, nd[0], last);
        return hit == nullptr ? -1 : hit - hs;
    }
    return filter_reverse(hs, last, nd, n);
}

}  // namespace qnb
