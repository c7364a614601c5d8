#include "runtime/core/rt_string.h"

#include <gtest/gtest.h>

namespace qnb {
namespace {

TEST(RtStringGrowth, ReserveFollowsTheSixteenByteRule) {
    struct Case { const char* text; uint32_t capacity; };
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
    EXPECT_EQ(grew_at, (std::vector<uint32_t>{1, 16, 32, 48}));
}

TEST(RtStringAssign, EmptySourceKeepsCapacity) {
    RtString s("some text here");
    uint32_t cap = s.capacity();
    const RtString empty;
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
    EXPECT_NE(number_to_text(1e20).str().find('e'), std::string::npos);
}

TEST(RtStringConcat, StringsAndNumbersJoin) {
    EXPECT_EQ((RtString("abc") + 5).str(), "abc5");
    EXPECT_EQ((1.5 + RtString("x")).str(), "1.5x");
}

TEST(RtStringCompare, StringsCompareBytewiseAndNumbersNumerically) {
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
