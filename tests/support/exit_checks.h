// Checks that a statement ends the program: GoogleTest runs it in a child process. Where the
// tests can start no child (the browser's build, under node) the test skips from there on and
// says why, rather than ending itself.
#pragma once

#include <gtest/gtest.h>

#if GTEST_HAS_DEATH_TEST
#define QNB_EXPECT_EXIT(statement, predicate, regex) EXPECT_EXIT(statement, predicate, regex)
#else
// The statement is still compiled, in a lambda that never runs.
#define QNB_EXPECT_EXIT(statement, predicate, regex)                                                      \
    do {                                                                                                  \
        (void)[&] { statement; };                                                                         \
        GTEST_SKIP() << "ends the program, which is watched from a child process this system cannot start"; \
    } while (false)
#endif
