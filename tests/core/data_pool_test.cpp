/*
 * Exercises the DATA pool reader. select_data_pool points the reader at an array of items and
 * rewinds it, and each read takes the next item, converting it to the type asked for. The death
 * tests run in a child process, register an atexit hook that prints the last error code, and
 * expect a normal exit with code 20 once the pool runs out or when none is selected.
 */
#include "runtime/core/data_pool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "runtime/core/last_error.h"
#include "support/exit_checks.h"

namespace qnb {
namespace {

// An item holds a number, or a text when its pointer is set; the reads below depend on this order.
const DataItem kItems[] = {{2.5, nullptr}, {0, "17.75"}, {100, nullptr}, {0, "hello"}};

TEST(DataPool, ReadsConvertAndSelectionResets) {
    select_data_pool(kItems, 4);
    EXPECT_EQ(read_data_number(), 2.5);
    // The text "17.75" read as an integer gives 17: the fraction is dropped.
    EXPECT_EQ(read_data_int(), 17);
    EXPECT_EQ(read_data_text().str(), "100");
    EXPECT_EQ(read_data_number(), 0.0);  // "hello" is not a number
    // Selecting the pool again rewinds to the first item.
    select_data_pool(kItems, 4);
    EXPECT_EQ(read_data_text().str(), "2.5");
}

TEST(DataPoolDeath, ReadingPastTheEndIsOutOfData) {
    // The hook is registered after the first read, so the code it prints comes from the second
    // read, past the single item.
    QNB_EXPECT_EXIT(
        {
            select_data_pool(kItems, 1);
            read_data_number();
            std::atexit([] { std::fprintf(stderr, "code=%u\n", last_error().code); });
            read_data_text();
        },
        ::testing::ExitedWithCode(0), "code=20");
}

TEST(DataPoolDeath, NoPoolSelectedIsOutOfData) {
    QNB_EXPECT_EXIT(
        {
            select_data_pool(nullptr, 3);
            std::atexit([] { std::fprintf(stderr, "code=%u\n", last_error().code); });
            read_data_int();
        },
        ::testing::ExitedWithCode(0), "code=20");
}

}  // namespace
}  // namespace qnb
