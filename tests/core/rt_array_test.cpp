/*
 * Tests the runtime array template. dim_array sizes an array of up to four dimensions under a
 * capacity rule per element type. element_at indexes it with bounds checks that end the program
 * with a report. redim_array keeps the existing elements, push_back appends to a one-dimensional
 * array, and copy_array and sort_array copy and order elements. A failed check sets last_error and
 * exits with status 0, which the death tests read through atexit hooks that print to stderr.
 * Storage is reused when a new size fits, so several tests compare data() before and after.
 */
#include "runtime/core/rt_array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "runtime/core/last_error.h"
#include "support/exit_checks.h"

namespace qnb {
namespace {

// A struct element type; the table expects it to get the same capacity as RtString.
struct Record {
    RtString name;
    int32_t score = 0;
};

TEST(DimArray, CapacityRulesPerElementType) {
    struct Expect { int32_t first; int32_t doubles, ints, strings, bytes, floats, longs; };
    // Each row is a first-dimension size and the capacity expected per type. Doubles and ints get
    // the next multiple of 8 strictly above the size (10 gives 16, 64 gives 72, 0 gives 8).
    // Strings and bytes get the next multiple of 64 above the size, but 0 stays 0. Floats and
    // longs get exactly the size.
    const Expect cases[] = {
        {10, 16, 16, 64, 64, 10, 10},
        {0, 8, 8, 0, 0, 0, 0},
        {64, 72, 72, 128, 128, 64, 64},
        {7, 8, 8, 64, 64, 7, 7},
    };
    for (const Expect& c : cases) {
        RtArray<double> d; RtArray<int32_t> i; RtArray<RtString> s;
        RtArray<uint8_t> b; RtArray<float> f; RtArray<int64_t> l; RtArray<Record> r;
        dim_array(d, c.first); dim_array(i, c.first); dim_array(s, c.first);
        dim_array(b, c.first); dim_array(f, c.first); dim_array(l, c.first); dim_array(r, c.first);
        EXPECT_EQ(d.capacity(), c.doubles) << c.first;
        EXPECT_EQ(i.capacity(), c.ints) << c.first;
        EXPECT_EQ(s.capacity(), c.strings) << c.first;
        EXPECT_EQ(r.capacity(), c.strings) << c.first;
        EXPECT_EQ(b.capacity(), c.bytes) << c.first;
        EXPECT_EQ(f.capacity(), c.floats) << c.first;
        EXPECT_EQ(l.capacity(), c.longs) << c.first;
        // An empty string array allocates nothing, so data() stays null.
        EXPECT_EQ(s.data() == nullptr, c.strings == 0);
        // A size of 0 leaves the array with no dimensions.
        EXPECT_EQ(d.dimensions(), c.first > 0 ? 1 : 0);
    }
}

TEST(DimArray, ShapeStridesAndLayout) {
    RtArray<int32_t> a;
    dim_array(a, 5, 3);
    EXPECT_EQ(a.dimensions(), 2);
    // The first index varies fastest: (2, 1) in a 5 by 3 array sits at 2 + 1 * 5 = 7.
    EXPECT_EQ(&element_at(a, 2, 1) - a.data(), 7);
    RtArray<double> b;
    dim_array(b, 2, 3, 4, 5);
    EXPECT_EQ(b.dimensions(), 4);
    // Each stride is the product of the earlier sizes: 1, 2, 2 * 3 = 6 and 6 * 4 = 24.
    EXPECT_EQ(&element_at(b, 1, 2, 3, 4) - b.data(), 1 + 2 * 2 + 3 * 6 + 4 * 24);
    EXPECT_EQ(array_size(b, 3), 5);
    // Dimensions are numbered from 0, so asking for dimension 4 of a four-dimensional array gives
    // 0.
    EXPECT_EQ(array_size(b, 4), 0);
}

TEST(DimArray, SmallerSizeKeepsStorageAndClearsOnlyNewElements) {
    RtArray<RtString> s;
    dim_array(s, 20);
    for (int i = 0; i < 20; ++i) element_at(s, i) = RtString("v");
    RtString* storage = s.data();
    // Shrinking from 20 to 10 keeps the buffer and clears only the first 10 elements.
    dim_array(s, 10);
    EXPECT_EQ(s.data(), storage);
    EXPECT_EQ(array_size(s, 0), 10);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(element_at(s, i).empty());
    EXPECT_EQ(storage[15].str(), "v");  // beyond the new size nothing is touched

    RtArray<double> d;
    dim_array(d, 10);
    element_at(d, 3) = 4.5;
    double* numbers = d.data();
    // Sizing again to the same size also clears, which sets element 3 back to 0.0.
    dim_array(d, 10);
    EXPECT_EQ(d.data(), numbers);
    EXPECT_EQ(element_at(d, 3), 0.0);
}

TEST(ElementAt, NegativeFirstIndexCountsFromTheEnd) {
    RtArray<int32_t> a;
    dim_array(a, 10);
    for (int i = 0; i < 10; ++i) element_at(a, i) = i * 10;
    // With a size of 10, a first index of -1 is the last element and -10 is the first.
    EXPECT_EQ(element_at(a, -1), 90);
    EXPECT_EQ(element_at(a, -10), 0);
}

using ElementAtDeath = ::testing::Test;

TEST(ElementAtDeath, FailedChecksReportBoundsAndEnd) {
    struct Case { int32_t s0, s1; int32_t i, j; const char* report; };
    // Each report gives the sizes, then the indices, in fields 4 wide. The pattern is a regular
    // expression, so brackets are escaped. A first index of -11 in 10 elements is shown after
    // wrapping, as -11 + 10 = -1.
    const Case cases[] = {
        {10, 0, 12, 0, "bounds: \\[  10\\]\naccess: \\[  12\\]\n"},
        {10, 0, -11, 0, "bounds: \\[  10\\]\naccess: \\[  -1\\]\n"},
        {3, 4, 1, 7, "bounds: \\[   3\\]\\[   4\\]\naccess: \\[   1\\]\\[   7\\]\n"},
        {10, 0, 0, 1, "bounds: \\[  10\\]\naccess: \\[   0\\]\n"},  // a missing dimension must be 0
    };
    for (const Case& c : cases) {
        QNB_EXPECT_EXIT(
            {
                RtArray<double> a;
                dim_array(a, c.s0, c.s1);
                element_at(a, c.i, c.j) = 1;
            },
            ::testing::ExitedWithCode(0), c.report);
    }
}

// statement_marker is set before the access so that last_error records it as the line. Any access
// to an unsized array fails with code 9.
TEST(ElementAtDeath, FailedCheckSetsOutOfBoundsBeforeEnding) {
    QNB_EXPECT_EXIT(
        {
            RtArray<RtString> empty;
            statement_marker() = 42;
            std::atexit([] {
                std::fprintf(stderr, "code=%u line=%d\n", last_error().code, last_error().line);
            });
            element_at(empty, 0);
        },
        ::testing::ExitedWithCode(0), "code=9 line=42");
}

TEST(RedimArray, KeepsTheFirstTwoDimensions) {
    RtArray<RtString> s;
    dim_array(s, 2, 2);
    element_at(s, 0, 0) = RtString("a");
    element_at(s, 1, 0) = RtString("b");
    element_at(s, 0, 1) = RtString("c");
    element_at(s, 1, 1) = RtString("d");
    // Growing from 2 by 2 to 3 by 3 changes the first-dimension stride from 2 to 3, so each (i, j)
    // must move to its new place. The cells that are new stay empty.
    redim_array(s, 3, 3);
    EXPECT_EQ(element_at(s, 0, 0).str(), "a");
    EXPECT_EQ(element_at(s, 1, 0).str(), "b");
    EXPECT_EQ(element_at(s, 0, 1).str(), "c");
    EXPECT_EQ(element_at(s, 1, 1).str(), "d");
    EXPECT_TRUE(element_at(s, 2, 2).empty());
    EXPECT_TRUE(element_at(s, 2, 0).empty());

    redim_array(s, 1);  // shrinking to one dimension keeps (i, 0)
    EXPECT_EQ(element_at(s, 0).str(), "a");
    RtString* storage = s.data();
    // Zero removes every dimension but keeps the buffer pointer.
    redim_array(s, 0);
    EXPECT_EQ(s.dimensions(), 0);
    EXPECT_EQ(s.data(), storage);  // storage stays for reuse
}

TEST(PushBack, GrowsInPlaceUntilTheCapacityThenBy64) {
    RtArray<RtString> s;
    // After sizing to 63 the capacity is 64. The push that brings the size to 64 grows the
    // capacity to 128, and the next 62 pushes, up to size 126, keep the same storage.
    dim_array(s, 63);
    EXPECT_EQ(s.capacity(), 64);
    element_at(s, 0) = RtString("first");
    push_back(s, RtString("x"));
    EXPECT_EQ(s.capacity(), 128);
    EXPECT_EQ(array_size(s, 0), 64);
    EXPECT_EQ(element_at(s, -1).str(), "x");
    EXPECT_EQ(element_at(s, 0).str(), "first");
    RtString* storage = s.data();
    for (int i = 0; i < 62; ++i) push_back(s, RtString(int32_t(i)));
    EXPECT_EQ(s.data(), storage);
    EXPECT_EQ(element_at(s, -1).str(), "61");

    RtArray<double> empty;
    push_back(empty, 2.5);  // an array never sized takes pushes too
    EXPECT_EQ(array_size(empty, 0), 1);
    EXPECT_EQ(element_at(empty, 0), 2.5);
}

TEST(PushBack, OwnElementSurvivesReallocation) {
    RtArray<RtString> s;
    dim_array(s, 63);
    element_at(s, 5) = RtString("self");
    // The value pushed is a reference into the array's own storage, and this push reallocates it.
    // The test checks that the value is taken before the old storage goes.
    push_back(s, element_at(s, 5));
    EXPECT_EQ(element_at(s, -1).str(), "self");
}

// Pushing onto a two-dimensional array is refused with code 8.
TEST(PushBackDeath, MultiDimensionalArrayEndsWithCode8) {
    QNB_EXPECT_EXIT(
        {
            RtArray<RtString> s;
            dim_array(s, 2, 2);
            std::atexit([] { std::fprintf(stderr, "code=%u\n", last_error().code); });
            push_back(s, RtString("x"));
        },
        ::testing::ExitedWithCode(0), "code=8");
}

// 100000 cubed elements cannot be allocated, so dim_array ends the program with code 7 instead of
// returning.
TEST(DimArrayDeath, ImpossibleSizeEndsWithOutOfMemory) {
    QNB_EXPECT_EXIT(
        {
            RtArray<double> d;
            std::atexit([] { std::fprintf(stderr, "code=%u\n", last_error().code); });
            dim_array(d, 100000, 100000, 100000);
        },
        ::testing::ExitedWithCode(0), "code=7");
}

// copy_array takes the source's shape and copies each element, so a later change to the source
// leaves the copy alone.
TEST(CopyArray, DeepCopyWithSourceShape) {
    RtArray<Record> source, copy;
    dim_array(source, 3, 2);
    element_at(source, 2, 1).name = RtString("rec");
    element_at(source, 2, 1).score = 7;
    copy_array(copy, source);
    EXPECT_EQ(copy.dimensions(), 2);
    EXPECT_EQ(element_at(copy, 2, 1).name.str(), "rec");
    element_at(source, 2, 1).name = RtString("changed");
    EXPECT_EQ(element_at(copy, 2, 1).name.str(), "rec");
    EXPECT_EQ(element_at(copy, 2, 1).score, 7);
}

// Every value ends in a byte above 127, so the order depends on bytes comparing as unsigned. The
// expected order is built with compare_bytes.
TEST(SortArray, MatchesStdSortWithAndWithoutComparison) {
    std::mt19937 rng(3);
    for (int size : {0, 1, 2, 3, 10, 100, 1000}) {
        RtArray<RtString> a;
        dim_array(a, size);
        std::vector<std::string> expected;
        for (int i = 0; i < size; ++i) {
            std::string v = std::to_string(rng() % 50) + "\xe9";
            element_at(a, i) = RtString(v);
            expected.push_back(v);
        }
        sort_array(a);
        std::sort(expected.begin(), expected.end(), [](const std::string& x, const std::string& y) {
            return compare_bytes(RtString(x), RtString(y)) < 0;
        });
        for (int i = 0; i < size; ++i) ASSERT_EQ(element_at(a, i).str(), expected[size_t(i)]) << size;

        // A comparison returning compare_bytes(y, x) sorts in descending order.
        sort_array(a, [](const RtString& x, const RtString& y) { return compare_bytes(y, x); });
        for (int i = 0; i < size; ++i) ASSERT_EQ(element_at(a, i).str(), expected[size_t(size - 1 - i)]) << size;
    }
}

TEST(SortArray, RangeAndInconsistentComparisonStayInside) {
    RtArray<RtString> a;
    dim_array(a, 6);
    const char* values[] = {"f", "e", "d", "c", "b", "a"};
    for (int i = 0; i < 6; ++i) element_at(a, i) = RtString(values[i]);
    // Sorts indices 1 to 4 inclusive only: "edcb" becomes "bcde", and both ends stay where they
    // were.
    sort_array(a, 1, 4);
    std::string joined;
    for (int i = 0; i < 6; ++i) joined += element_at(a, i).str();
    EXPECT_EQ(joined, "fbcdea");
    // A comparison that always says "before" must not drive the cursors out of the range.
    sort_array(a, [](const RtString&, const RtString&) { return -1; });
    // An end of 99, beyond the six elements, must also stay inside them.
    sort_array(a, 0, 99, [](const RtString&, const RtString&) { return 1; });
    std::string after;
    for (int i = 0; i < 6; ++i) after += element_at(a, i).str();
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, "abcdef");  // shuffled at worst, nothing lost
}

}  // namespace
}  // namespace qnb
