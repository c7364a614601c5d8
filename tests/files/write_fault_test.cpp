// Settings and line files written back while the disk is full or the folder is read-only: the
// good file on disk stays as it was, no temporary file is left beside it, the update stays in
// memory and reaches the disk once the fault is gone.
#include <filesystem>
#include <functional>
#include <memory>
#include <type_traits>
#include <string>

#include <gtest/gtest.h>

#include "files_test_support.h"
#include "runtime/files/ini_store.h"
#include "runtime/files/line_store.h"
#include "support/write_faults.h"

namespace qnb {
namespace {

using testing_files::read_file;
using testing_files::ScratchDir;
using testing_files::write_file;

// One kind of store: how it is updated, written back and read in memory.
struct StoreCase {
    const char* name;
    const char* old_text;
    std::function<void(const RtString& path)> update;
    std::function<void()> write_back;
    std::function<std::string(const RtString& path)> read_back;
};

const std::string kLongValue(300, 'v');

std::vector<StoreCase> store_cases() {
    return {
        {"ini", "[game]\r\nlevel=3\r\n",
         [](const RtString& path) {
             ini_open(path);
             ini_put("game", "level", RtString(kLongValue));
         },
         [] { ini_write_back(); },
         [](const RtString&) { return ini_get("game", "level", "missing").str(); }},
        {"lines", "first\r\nsecond\r\n",
         [](const RtString& path) { line_write(path, 1, RtString(kLongValue)); },
         [] { line_write_back(); },
         [](const RtString& path) { return line_read(path, 1).str(); }},
    };
}

std::string expected_new_text(const StoreCase& c) {
    return std::string(c.name) == "ini" ? "[game]\r\nlevel=" + kLongValue + "\r\n"
                                        : "first\r\n" + kLongValue + "\r\n";
}

class WriteFaults : public ::testing::Test {
protected:
    void TearDown() override {
        ini_open("");
        line_read("", 0);
    }

    // Runs the failing write-back under `fault`, then the one after it.
    template <typename Fault>
    void check(const StoreCase& c, const std::function<std::unique_ptr<Fault>()>& make_fault) {
        SCOPED_TRACE(c.name);
        std::string path = dir / (std::string(c.name) + ".txt");
        write_file(path, c.old_text);
        c.update(RtString(path));
        {
            std::unique_ptr<Fault> fault = make_fault();
            if (!fault->active()) {
                if constexpr (std::is_same_v<Fault, test::ReadOnlyFolder>) {
                    GTEST_SKIP() << "this file system cannot refuse new files";
                } else {
                    GTEST_SKIP() << "this system cannot limit the size of a process's files";
                }
            }
            c.write_back();
        }
        EXPECT_EQ(read_file(path), c.old_text) << "a failed write-back replaced the good file";
        EXPECT_EQ(entries(), 1) << "a temporary file was left beside the target";
        EXPECT_EQ(c.read_back(RtString(path)), kLongValue) << "the update was lost from memory";

        c.write_back();
        EXPECT_EQ(read_file(path), expected_new_text(c));
        EXPECT_EQ(entries(), 1);
        std::filesystem::remove(path);
    }

    long entries() const {
        return std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator());
    }

    ScratchDir dir;
};

TEST_F(WriteFaults, FullDiskKeepsTheOldFileAndTheUpdate) {
    for (const StoreCase& c : store_cases()) {
        // 16 bytes: the temporary file is half written when the disk fills.
        check<test::FullDisk>(c, [] { return std::make_unique<test::FullDisk>(16); });
        TearDown();
    }
}

TEST_F(WriteFaults, ReadOnlyFolderKeepsTheOldFileAndTheUpdate) {
    for (const StoreCase& c : store_cases()) {
        check<test::ReadOnlyFolder>(c, [this] { return std::make_unique<test::ReadOnlyFolder>(dir.path()); });
        if (IsSkipped()) return;
        TearDown();
    }
}

}  // namespace
}  // namespace qnb
