/*
 * Tests RtString, a counted byte string whose capacity is reserved in 16-byte steps, and the text
 * functions built on it. The first half covers growth, assignment, conversion between numbers and
 * text, and comparison. After text_ops.h is included, the second half covers construction from
 * other types, self-referencing assignment, and the substring, trim, case, character-code,
 * fixed-format, hex and wide-text helpers, including the fixed bounds on formatted and wide
 * results.
 */
#include "runtime/core/rt_string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace qnb {
namespace {

TEST(RtStringGrowth, ReserveFollowsTheSixteenByteRule) {
    struct Case { const char* text; uint32_t capacity; };
    // For non-empty text the capacity is ((length + 1) / 16 + 1) * 16: 14 bytes give 16, 15 give
    // 32 and 63 give 80. Empty text reserves nothing.
    const Case cases[] = {
        {"", 0},
        {"12345678901234", 16},                                                   // 14 bytes
        {"123456789012345", 32},                                                  // 15 bytes
        {"123456789012345678901234567890123456789012345678901234567890123", 80},  // 63 bytes
    };
    for (const Case& c : cases) {
        RtString s(c.text);
        EXPECT_EQ(s.capacity(), c.capacity) << c.text;
    }
}

TEST(RtStringGrowth, AppendingOneCharReallocatesOnlyAtSixteenByteSteps) {
    RtString s;
    uint32_t last = s.capacity();
    std::vector<uint32_t> grew_at;
    for (uint32_t i = 0; i < 50; ++i) {
        s.append_char('x');
        if (s.capacity() != last) grew_at.push_back(s.length());
        last = s.capacity();
    }
    // An append grows the buffer only when the text plus its terminator no longer fit, so growth
    // happens at lengths 1, 16, 32 and 48.
    EXPECT_EQ(grew_at, (std::vector<uint32_t>{1, 16, 32, 48}));
}

TEST(RtStringAssign, EmptySourceKeepsCapacity) {
    RtString s("some text here");
    uint32_t cap = s.capacity();
    const RtString empty;
    // Assigning an empty string keeps the buffer and stores an empty text in it, so c_str() still
    // returns a valid text.
    s = empty;
    EXPECT_EQ(s.length(), 0u);
    EXPECT_EQ(s.capacity(), cap);
    EXPECT_STREQ(s.c_str(), "");
}

TEST(RtStringNumbers, NumberToTextUsesTenDigitsAndFixUps) {
    struct Case { double value; const char* text; };
    const Case cases[] = {
        {100.0, "100"}, {0.0, "0"}, {-2.5, "-2.5"}, {1.5, "1.5"},
        {1.0 / 3.0, "0.3333333333"}, {double(0.1f), "0.1000000015"},
    };
    for (const Case& c : cases) EXPECT_EQ(number_to_text(c.value).str(), c.text);
    // Very large values switch to an exponent form.
    EXPECT_NE(number_to_text(1e20).str().find('e'), std::string::npos);
}

TEST(RtStringConcat, StringsAndNumbersJoin) {
    EXPECT_EQ((RtString("abc") + 5).str(), "abc5");
    EXPECT_EQ((1.5 + RtString("x")).str(), "1.5x");
}

TEST(RtStringCompare, StringsCompareBytewiseAndNumbersNumerically) {
    // Comparing with a number converts the string to a number: "1e1" reads as 10, and non-numeric
    // "abc" reads as 0.
    EXPECT_TRUE(RtString("10") == 10);
    EXPECT_TRUE(RtString("1e1") == 10.0);
    EXPECT_TRUE(RtString("abc") == 0);
    EXPECT_TRUE(RtString("b") > RtString("a"));
    EXPECT_TRUE(RtString("a") < RtString("ab"));
    EXPECT_TRUE(RtString("A") < RtString("a"));
    EXPECT_TRUE(RtString("\xe9") > RtString("z"));  // bytes compare as unsigned
}

}  // namespace
}  // namespace qnb

#include "runtime/core/text_ops.h"

namespace qnb {
namespace {

TEST(RtStringConstruct, IntegersFloatsAndWideTexts) {
    // The most negative int32 prints with its full magnitude.
    EXPECT_EQ(RtString(int32_t(-2147483647 - 1)).str(), "-2147483648");
    EXPECT_EQ(RtString(int32_t(0)).str(), "0");
    EXPECT_EQ(RtString(0.1f).str(), "0.1000000015");
    EXPECT_EQ(RtString(L"wide").str(), "wide");
    EXPECT_EQ(RtString("a\0b", 3).length(), 3u);  // counted texts keep zero bytes
}

TEST(RtStringAssign, SelfTextAndSelfAppendStayValid) {
    RtString s("0123456789abcde");  // 15 bytes: capacity 32, the next append reallocates
    // The append reallocates while its source is the old buffer; the result shows the source was
    // read in full.
    s.append(s);
    EXPECT_EQ(s.str(), "0123456789abcde0123456789abcde");
    // Assigns from a pointer ten bytes into the string's own buffer.
    s = s.c_str() + 10;
    EXPECT_EQ(s.str(), "abcde0123456789abcde");
}

TEST(RtStringRecount, CutsAtCapacity) {
    RtString s;
    // Reserving for 14 bytes gives 16. With all 16 filled and no terminator, recount stops at
    // capacity - 1 = 15 and writes a zero there.
    s.reserve(14, false);  // 16 bytes
    std::memset(s.data(), 'x', s.capacity());
    s.recount();
    EXPECT_EQ(s.length(), 15u);
    EXPECT_EQ(s.c_str()[15], 0);
}

TEST(TextOps, SubstringTable) {
    struct Case { const char* text; int32_t start, count; const char* result; };
    // Positions count from 0. A negative count takes the rest of the text, a count past the end is
    // cut, and a start that is negative or at the end gives empty text.
    const Case cases[] = {
        {"hello", 1, 3, "ell"}, {"hello", 3, -1, "lo"}, {"hello", 5, 1, ""}, {"hello", -1, 2, ""},
        {"hello", 0, 99, "hello"}, {"hello", 2, 0, ""}, {"", 0, -1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(substring(RtString(c.text), c.start, c.count).str(), c.result) << c.text << " " << c.start;
}

TEST(TextOps, TrimsAndCase) {
    EXPECT_EQ(trim_right_set(RtString("ab  \t"), RtString(" \t")).str(), "ab");
    EXPECT_EQ(trim_left_set(RtString("xxx"), RtString("x")).str(), "");
    // An empty set trims nothing.
    EXPECT_EQ(trim_left_set(RtString("  a "), RtString("")).str(), "  a ");
    // Set bytes above 127 match as well.
    EXPECT_EQ(trim_left_set(RtString("\xe9\xe9z"), RtString("\xe9")).str(), "z");
    EXPECT_EQ(to_upper(RtString("abZ\xe9")).str(), "ABZ\xe9");  // bytes above 127 stay
    EXPECT_EQ(to_lower(RtString("ABz\xc9")).str(), "abz\xc9");
}

TEST(TextOps, CharacterCodes) {
    EXPECT_EQ(char_from_code(65).str(), "A");
    // Code 0 gives a one-byte text holding a zero byte.
    EXPECT_EQ(char_from_code(0).length(), 1u);
    EXPECT_EQ(char_from_code(0x1E9).str(), "\xe9");  // the low byte
    EXPECT_EQ(char_code(RtString("\xe9")), 0xE9);
    EXPECT_EQ(char_code(RtString()), 0);
    EXPECT_EQ(char_code_at(RtString("AB"), 1), 'B');
    // A position past the end or a negative position reads as 0.
    EXPECT_EQ(char_code_at(RtString("A"), 1), 0);
    EXPECT_EQ(char_code_at(RtString("A"), -1), 0);
}

TEST(TextOps, FormatFixedTruncatesAndIsBounded) {
    // A width of 8 right-aligns, and 2 decimals turn 3.14159 into 3.14.
    EXPECT_EQ(format_fixed(8, 2, 3.14159).str(), "    3.14");
    // A width narrower than the number does not cut it.
    EXPECT_EQ(format_fixed(2.9, 0, 12345).str(), "12345");
    EXPECT_EQ(format_fixed(4, 0, 10).str(), "  10");
    // A negative width left-aligns, and 2.25 to one decimal is cut to 2.2, not rounded up.
    EXPECT_EQ(format_fixed(-6, 1, 2.25).str(), "2.2   ");
    // Requests that would overrun the 128-byte result are held to 127 bytes.
    EXPECT_EQ(format_fixed(1e9, 0, 1).length(), 127u);
    EXPECT_EQ(format_fixed(0, 1e9, 1).length(), 127u);
    EXPECT_EQ(format_fixed(0, 0, 1e300).length(), 127u);
    // 1e300 in fixed notation runs past the bound, so only its first 127 characters remain.
    EXPECT_EQ(format_fixed(0, 0, 1e300).str().substr(0, 4), "1000");
}

TEST(TextOps, BytesToHexAndLengths) {
    const unsigned char bytes[] = {0x0F, 0xA0};
    // Two bytes give four digits, and the flag chooses uppercase.
    EXPECT_EQ(bytes_to_hex(bytes, 2, false).str(), "0fa0");
    EXPECT_EQ(bytes_to_hex(bytes, 2, true).str(), "0FA0");
    EXPECT_EQ(bytes_to_hex(bytes, 0, true).str(), "");
    EXPECT_EQ(number_text_length(100.0), 3);
    // The lengths are of the printed text: "-2.5" is 4 bytes.
    EXPECT_EQ(number_text_length(-2.5), 4);
    EXPECT_EQ(number_text_length(int32_t(-12)), 3);
    EXPECT_EQ(text_length(RtString("abc")), 3);
}

TEST(TextOps, ToWideTextIsBoundedTo511Characters) {
    EXPECT_EQ(std::wstring(to_wide_text(RtString("abc"))), L"abc");
    std::string longer(2000, 'q');
    const wchar_t* wide = to_wide_text(RtString(longer));
    // Of 2000 bytes only the first 511 are converted, and a terminator follows them.
    EXPECT_EQ(std::wcslen(wide), 511u);
    EXPECT_EQ(wide[510], L'q');
}

}  // namespace
}  // namespace qnb
