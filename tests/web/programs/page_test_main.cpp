// The test pages' main. It ends through exit() rather than by returning: once a program has
// waited on the page (ASYNCIFY unwound it, as a download or a file flushed into IndexedDB does),
// a return from main ends nothing, and the page would never learn the exit code.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::exit(RUN_ALL_TESTS());
}
