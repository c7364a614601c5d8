/*
 * Checks forward and reverse text search, and the cascading replace, against plain reference
 * versions. find_text and find_text_reverse return a 0-based position or -1, and their tables fix
 * the rules for negative and out-of-range starts and for empty needles. The raw kernels find_bytes
 * and find_bytes_reverse run under each kernel choice and are compared with a position-by-position
 * search over buffers of exact size. replace_text is compared with a rule that rebuilds the text
 * after each match, so removals that form new matches are checked too.
 */
#include "runtime/core/text_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "runtime/core/text_search_scan.h"

namespace qnb {
namespace {

TEST(FindText, ForwardTable) {
    struct Case { const char* hay; const char* needle; int32_t start; int32_t result; };
    // A start at or past the end gives -1, as does an empty needle. "aaaa" searched from 1 finds
    // the overlapping match at 1.
    const Case cases[] = {
        {"hello", "l", 0, 2}, {"hello", "l", 3, 3}, {"hello", "l", 5, -1}, {"hello", "", 0, -1},
        {"hello", "l", -7, 2},  // a negative start counts as 0
        {"hello", "hello", 0, 0}, {"hello", "hellos", 0, -1}, {"", "a", 0, -1},
        {"abcabcabd", "abd", 0, 6}, {"aaaa", "aa", 1, 1}, {"xyz", "z", 2, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(find_text(RtString(c.hay), RtString(c.needle), c.start), c.result)
            << c.hay << " / " << c.needle << " @" << c.start;
}

TEST(FindText, ReverseTable) {
    struct Case { const char* hay; const char* needle; int32_t start; int32_t result; };
    const Case cases[] = {
        {"hello", "l", -1, 3}, {"hello", "l", 2, 2}, {"hello", "l", 1, -1}, {"aaa", "aa", 5, 1},
        {"ab", "abc", -1, -1}, {"hello", "", -1, -1}, {"abab", "ab", -1, 2}, {"", "a", -1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(find_text_reverse(RtString(c.hay), RtString(c.needle), c.start), c.result)
            << c.hay << " / " << c.needle << " @" << c.start;
}

TEST(FindText, AgreesWithStdFindOnRandomTexts) {
    std::mt19937 rng(7);
    for (int round = 0; round < 2000; ++round) {
        std::string hay(rng() % 40, 'a'), needle(1 + rng() % 5, 'a');
        for (char& c : hay) c = char('a' + rng() % 3);
        for (char& c : needle) c = char('a' + rng() % 3);
        int32_t start = int32_t(rng() % 45);
        // std::string::find returns npos for a start past the end, so the expected value takes
        // that path for any start at or past the size.
        size_t expected = start < int32_t(hay.size()) ? hay.find(needle, size_t(start)) : std::string::npos;
        EXPECT_EQ(find_text(RtString(hay), RtString(needle), start),
                  expected == std::string::npos ? -1 : int32_t(expected))
            << hay << " / " << needle << " @" << start;
        // The size check keeps a needle longer than the text as not found, which rfind gives as
        // well.
        size_t last = hay.size() >= needle.size() ? hay.rfind(needle) : std::string::npos;
        EXPECT_EQ(find_text_reverse(RtString(hay), RtString(needle), -1),
                  last == std::string::npos ? -1 : int32_t(last))
            << hay << " / " << needle;
    }
}

// The plain search the fast kernels must agree with: every position, left to right.
int64_t plain_find(const std::string& hay, const std::string& needle, size_t from) {
    // Tries every start where the needle fits, from left to right, so the first hit is the lowest
    // position.
    for (size_t at = from; at + needle.size() <= hay.size(); ++at)
        if (std::memcmp(hay.data() + at, needle.data(), needle.size()) == 0) return int64_t(at);
    return -1;
}

int64_t plain_find_reverse(const std::string& hay, const std::string& needle, size_t last_start) {
    if (needle.size() > hay.size()) return -1;
    // Counts down from one above the last start so the unsigned index never wraps below zero. The
    // last start is capped at hay.size() - needle.size(), the last place the needle fits.
    for (size_t at = std::min(last_start, hay.size() - needle.size()) + 1; at > 0; --at)
        if (std::memcmp(hay.data() + at - 1, needle.data(), needle.size()) == 0) return int64_t(at - 1);
    return -1;
}

// Needle lengths around the vector widths and the switch to the long-needle search, many
// haystack lengths, alphabets of 2 and 256 letters, and needles planted at both ends and in
// the middle. The haystack sits in a buffer of exactly its size, so that a read past its end
// shows under AddressSanitizer.
void compare_with_plain_search(SearchKernels kernels) {
    // Limits search to the chosen kernels. Restore puts back the best kernels when the function
    // returns, including the early return after a failed ASSERT.
    limit_search_kernels(kernels);
    struct Restore {
        ~Restore() { limit_search_kernels(SearchKernels::best); }
    } restore;
    std::mt19937 rng(23);
    // The lengths sit on either side of 16, 32 and 64 and reach 300.
    const uint32_t needle_lengths[] = {1,  2,  3,  4,  5,  7,  8,  15,  16,  17,  31,
                                       32, 33, 34, 47, 63, 64, 65, 100, 255, 256, 300};
    for (int alphabet : {2, 256}) {
        auto letter = [&] { return char(alphabet == 2 ? 'a' + int(rng() % 2) : int(rng() % 256)); };
        for (int round = 0; round < 1500; ++round) {
            const uint32_t n = needle_lengths[size_t(round) % std::size(needle_lengths)];
            // Every tenth round uses a haystack of 1000 to 3999 bytes. The others stay under 2n +
            // 90 bytes, so short and empty haystacks occur.
            const size_t hay_length = round % 10 == 0 ? 1000 + rng() % 3000 : rng() % (2 * n + 90);
            std::string hay(hay_length, 'a'), needle(n, 'a');
            for (char& c : hay) c = letter();
            for (char& c : needle) c = letter();
            if (hay.size() >= n) {
                // Rounds 0 to 3 modulo 5 plant the needle at the start, at the end, at a random
                // place, or as near misses. Round 4 leaves the random text as it is.
                switch (round % 5) {
                    case 0: hay.replace(0, n, needle); break;
                    case 1: hay.replace(hay.size() - n, n, needle); break;
                    case 2: hay.replace(rng() % (hay.size() - n + 1), n, needle); break;
                    case 3:  // near misses at both ends: the needle with its last or first byte changed
                        hay.replace(0, n, needle);
                        // XOR with 1 changes any byte, so the copy at the start differs from the
                        // needle in its last byte.
                        hay[n - 1] = char(needle[n - 1] ^ 1);
                        hay.replace(hay.size() - n, n, needle);
                        hay[hay.size() - n] = char(needle[0] ^ 1);
                        break;
                    default: break;
                }
            }
            // Copies into a heap block of exactly length bytes. std::string keeps a terminator
            // after its data, which would hide a read past the end.
            std::unique_ptr<char[]> exact(new char[hay.size()]);
            std::memcpy(exact.get(), hay.data(), hay.size());
            const uint32_t length = uint32_t(hay.size());
            const std::string what = "kernels " + std::to_string(int(kernels)) + " alphabet " +
                                     std::to_string(alphabet) + " round " + std::to_string(round) + " needle " +
                                     std::to_string(n) + " hay " + std::to_string(length);
            // find_bytes is called only on non-empty text.
            if (length > 0) {
                ASSERT_EQ(find_bytes(exact.get(), length, needle.data(), n), plain_find(hay, needle, 0)) << what;
            }
            // A third of the rounds search back from the very end. The rest use a random last
            // start in 0..length.
            const uint32_t last_start = round % 3 == 0 ? length : uint32_t(rng() % (length + 1));
            ASSERT_EQ(find_bytes_reverse(exact.get(), length, needle.data(), n, last_start),
                      plain_find_reverse(hay, needle, last_start))
                << what << " last start " << last_start;
            // The commands over the same text, from a random start (-1 included).
            const int32_t start = int32_t(rng() % (length + 2)) - 1;
            // Expected forward result: a start of -1 counts as 0, and a start at or past the end
            // finds nothing.
            const int64_t forward =
                start < int32_t(length) ? plain_find(hay, needle, size_t(std::max(start, 0))) : -1;
            ASSERT_EQ(find_text(RtString(hay), RtString(needle), start), forward) << what << " start " << start;
            // A negative start means from the end; otherwise the start is the last allowed match
            // position.
            const int64_t backward = plain_find_reverse(hay, needle, start < 0 ? hay.size() : size_t(start));
            ASSERT_EQ(find_text_reverse(RtString(hay), RtString(needle), start), backward)
                << what << " start " << start;
        }
    }
}

TEST(FindText, KernelsAgreeWithAPlainSearch) {
    for (SearchKernels kernels : {SearchKernels::best, SearchKernels::sse2, SearchKernels::portable}) {
        compare_with_plain_search(kernels);
        // A failed ASSERT in the helper leaves a fatal failure, so the loop stops instead of
        // repeating it for the other kernel sets.
        if (HasFatalFailure()) return;
    }
}

TEST(ReplaceText, CascadeRuleTable) {
    struct Case { const char* source; const char* find; const char* replacement; const char* result; };
    // "aabcbc": removing "abc" at 1 leaves "abc", the search resumes at 1 + 0 - 3 + 1, clamped to
    // 0, and that match goes too. An empty find text changes nothing.
    const Case cases[] = {
        {"a.b.c", ".", "-", "a-b-c"},
        {"aaa", "a", "bb", "bbbbbb"},
        {"aabcbc", "abc", "", ""},        // the removal forms a new match, which goes too
        {"abcdef", "cd", "XY", "abXYef"},  // equal lengths overwrite in place
        {"abc", "", "x", "abc"},
        {"abab", "ab", "abab", "abababab"},
        {"xaax", "a", "", "xx"},
        {"", "a", "b", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(replace_text(RtString(c.source), RtString(c.find), RtString(c.replacement)).str(), c.result)
            << c.source << " " << c.find << " -> " << c.replacement;
}

TEST(ReplaceText, GrowingReplacementThatContainsTheFindTextTerminates) {
    // The scan always moves forward, so a replacement holding the find text cannot loop.
    RtString result = replace_text(RtString("aaaa"), RtString("aa"), RtString("aaa"));
    EXPECT_EQ(result.str(), "aaaaaaa");
}

// The replace rule written out literally: rebuild the whole text after each match.
std::string literal_replace(std::string text, const std::string& find, const std::string& repl) {
    // An empty find text would match everywhere, so it returns the text unchanged.
    if (find.empty()) return text;
    long a = 0;
    while (a < long(text.size())) {
        size_t pos = text.find(find, size_t(a));
        if (pos == std::string::npos) break;
        text = text.substr(0, pos) + repl + text.substr(pos + find.size());
        // With equal lengths the search resumes after the replacement; otherwise it resumes at pos
        // + repl - find + 1. For "aaaa", "aa" to "aaa" this gives positions 0, 2 and 4, resuming
        // at 2, 4 and 6, and ends at "aaaaaaa".
        if (find.size() == repl.size()) a = long(pos + find.size());
        else a = std::max(0L, long(pos) + long(repl.size()) - long(find.size()) + 1);
    }
    return text;
}

TEST(ReplaceText, AgreesWithTheLiteralRuleOnRandomTexts) {
    std::mt19937 rng(17);
    auto random_text = [&](size_t max_length) {
        std::string t(rng() % (max_length + 1), 'a');
        for (char& c : t) c = char('a' + rng() % 3);
        return t;
    };
    for (int round = 0; round < 5000; ++round) {
        // Three letters and short texts make overlapping matches and cascades common.
        std::string text = random_text(30), find = random_text(4), repl = random_text(5);
        // An empty find text would make the reference return at once, so one letter is added to
        // keep each round useful.
        if (find.empty()) find.push_back('a');
        EXPECT_EQ(replace_text(RtString(text), RtString(find), RtString(repl)).str(), literal_replace(text, find, repl))
            << text << " / " << find << " -> " << repl;
    }
    // Longer texts and find texts past the vector widths, over two letters so that matches
    // and cascades are frequent.
    for (int round = 0; round < 300; ++round) {
        const size_t find_length = 1 + rng() % 40;
        std::string text(rng() % 400, 'a'), find(find_length, 'a'), repl(rng() % 50, 'a');
        for (std::string* t : {&text, &find, &repl})
            for (char& c : *t) c = char('a' + rng() % 2);
        // Even rounds plant up to three copies of the find text, so that long find texts still
        // match.
        if (round % 2 == 0)
            for (int k = 0; k < 3 && text.size() >= find.size(); ++k)
                text.replace(rng() % (text.size() - find.size() + 1), find.size(), find);
        EXPECT_EQ(replace_text(RtString(text), RtString(find), RtString(repl)).str(), literal_replace(text, find, repl))
            << text << " / " << find << " -> " << repl;
    }
}

TEST(ReplaceText, LongTextWithManyMatches) {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "line\n";
    RtString result = replace_text(RtString(text), RtString("\n"), RtString("\r\n"));
    // Each 5-byte line grows by one byte, giving 20000 lines of 6 bytes.
    EXPECT_EQ(result.length(), 20000u * 6);
    EXPECT_EQ(result.str().substr(0, 12), "line\r\nline\r\n");
}

}  // namespace
}  // namespace qnb
