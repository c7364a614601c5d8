/*
 * Checks the runtime's percent-encoding and decoding of RtString text, and its in-place UTF-8 to
 * Latin-1 conversion, against tables of inputs and expected outputs. Encoding writes each byte as
 * a Latin-1 character in UTF-8 before escaping, and decoding undoes both steps, so every nonzero
 * byte must survive the round trip.
 */
#include "runtime/core/url_coding.h"

#include <gtest/gtest.h>

namespace qnb {
namespace {

// Only ASCII letters and digits pass unchanged; even -_.~ are escaped, in lowercase hex. Bytes
// 0xa0 and 0xbf become c2 pairs, while 0xc0 and 0xe9 become c3 pairs.
TEST(UrlEncode, EscapesEverythingButLettersAndDigits) {
    struct Case { const char* text; const char* encoded; };
    const Case cases[] = {
        {"a b", "a%20b"}, {"\xe9", "%c3%a9"}, {"\xa0", "%c2%a0"}, {"\xbf", "%c2%bf"}, {"\xc0", "%c3%80"},
        {"Az09-_.~", "Az09%2d%5f%2e%7e"}, {"\n", "%0a"}, {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(url_encode(RtString(c.text)).str(), c.encoded) << c.text;
}

// Hex digits of either case decode. A malformed escape loses the percent and the one character
// after it, so "%zz" leaves "z".
TEST(UrlDecode, EscapesPlusAndMalformedPercent) {
    struct Case { const char* text; const char* decoded; };
    const Case cases[] = {
        {"a+b%41", "a bA"}, {"%zz", "z"}, {"abc%", "abc"}, {"abc%4", "abc"}, {"%4a%4A", "JJ"},
        {"%c3%a9", "\xe9"},  // UTF-8 comes back as Latin-1
    };
    for (const Case& c : cases) EXPECT_EQ(url_decode(RtString(c.text)).str(), c.decoded) << c.text;
}

TEST(UrlCoding, Latin1RoundTrip) {
    std::string all;
    for (int c = 1; c < 256; ++c) all.push_back(char(c));
    EXPECT_EQ(url_decode(url_encode(RtString(all))).str(), all);
}

// Code points above 255 become one space, while stray, cut-off and four-byte sequences vanish.
TEST(Utf8ToLatin1, SequencesTable) {
    struct Case { const char* text; const char* result; };
    const Case cases[] = {
        {"\xc3\xa9", "\xe9"},          // two bytes
        {"\xe2\x82\xac", " "},         // above 255 becomes a space
        {"a\x80z", "az"},              // lone continuation byte skipped
        {"\xf0\x9f\x98\x80x", "x"},    // four-byte lead and its continuation bytes skipped
        {"ab\xc3", "ab"},              // cut-off sequence at the end
        {"\xe2\x82", ""},
        {"plain", "plain"},
    };
    for (const Case& c : cases) {
        RtString s(c.text);
        utf8_to_latin1(s);
        EXPECT_EQ(s.str(), c.result) << c.text;
    }
}

}  // namespace
}  // namespace qnb
