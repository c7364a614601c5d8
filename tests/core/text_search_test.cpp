#include "runtime/core/text_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace qnb {
namespace {

TEST(FindText, ForwardTable) {
    struct Case { const char* hay; const char* needle; int32_t start; int32_t result; };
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
        size_t expected = start < int32_t(hay.size()) ? hay.find(needle, size_t(start)) : std::string::npos;
        EXPECT_EQ(find_text(RtString(hay), RtString(needle), start),
                  expected == std::string::npos ? -1 : int32_t(expected))
            << hay << " / " << needle << " @" << start;
        size_t last = hay.size() >= needle.size() ? hay.rfind(needle) : std::string::npos;
        EXPECT_EQ(find_text_reverse(RtString(hay), RtString(needle), -1),
                  last == std::string::npos ? -1 : int32_t(last))
            << hay << " / " << needle;
    }
}

TEST(ReplaceText, CascadeRuleTable) {
    struct Case { const char* source; const char* find; const char* replacement; const char* result; };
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
    if (find.empty()) return text;
    long a = 0;
    while (a < long(text.size())) {
        size_t pos = text.find(find, size_t(a));
        if (pos == std::string::npos) break;
        text = text.substr(0, pos) + repl + text.substr(pos + find.size());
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
        std::string text = random_text(30), find = random_text(4), repl = random_text(5);
        if (find.empty()) find = "a";
        EXPECT_EQ(replace_text(RtString(text), RtString(find), RtString(repl)).str(), literal_replace(text, find, repl))
            << text << " / " << find << " -> " << repl;
    }
}

TEST(ReplaceText, LongTextWithManyMatches) {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "line\n";
    RtString result = replace_text(RtString(text), RtString("\n"), RtString("\r\n"));
    EXPECT_EQ(result.length(), 20000u * 6);
    EXPECT_EQ(result.str().substr(0, 12), "line\r\nline\r\n");
}

}  // namespace
}  // namespace qnb
