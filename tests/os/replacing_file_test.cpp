// The crash-safe replace: the target holds either its old bytes or the new ones, never a mix,
// and no temporary file is left behind whichever way it ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../files/files_test_support.h"
#include "../support/write_faults.h"
#include "runtime/os/replacing_file.h"
#include "support/browser_platform.h"

namespace {

using qnb::testing_files::read_file;
using qnb::testing_files::ScratchDir;
using qnb::testing_files::write_file;

// A folder holding one target file with old bytes.
class ReplacingFile : public ::testing::Test {
protected:
    void SetUp() override { write_file(target, "old bytes"); }

    size_t entries() const {
        size_t count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++count;
        return count;
    }
    // The target is as it was and nothing else was left in its folder.
    void expect_untouched() const {
        EXPECT_EQ(read_file(target), "old bytes");
        EXPECT_EQ(entries(), 1u);
    }

    ScratchDir dir;
    std::string target = dir / "target.dat";
};

TEST_F(ReplacingFile, NewBytesArriveAsANewFileRenamedOverTheOld) {
    // A second name for the old file: it must keep the old bytes, so the target was replaced,
    // never emptied and rewritten in place.
    // (The browser's files take no second name; there that check is left out.)
    std::string link = dir / "target.link";
    std::error_code no_link;
    std::filesystem::create_hard_link(target, link, no_link);
    ASSERT_TRUE(!no_link || qnb::test::on_browser_platform()) << no_link.message();

    // Small pieces are gathered, a large one goes straight through: both arrive in order.
    const std::string fresh(300000, 'n');
    qnb::os::ReplacingFile file;
    ASSERT_TRUE(file.begin(target, qnb::os::Durability::kFlushedToDisk));
    ASSERT_TRUE(file.write(fresh.data(), 1000));
    ASSERT_TRUE(file.write(fresh.data() + 1000, fresh.size() - 1000));
    EXPECT_EQ(read_file(target), "old bytes");  // nothing shows before the commit
    ASSERT_TRUE(file.commit());

    EXPECT_EQ(read_file(target), fresh);
    if (!no_link) {
        EXPECT_EQ(read_file(link), "old bytes");
    }
    EXPECT_EQ(entries(), no_link ? 1u : 2u);
}

TEST_F(ReplacingFile, AFailedWriteKeepsTheOldFile) {
    const std::string big(64 * 1024, 'x');
    {
        qnb::test::FullDisk disk(16 * 1024);  // the disk fills up part-way through the write
        if (!disk.active()) GTEST_SKIP() << "this system cannot limit the size of a process's files";
        EXPECT_FALSE(qnb::os::replace_file(target, big.data(), big.size(), qnb::os::Durability::kFlushedToDisk));
    }
    expect_untouched();
}

TEST_F(ReplacingFile, AnAbandonedReplaceKeepsTheOldFile) {
    qnb::os::ReplacingFile file;
    ASSERT_TRUE(file.begin(target, qnb::os::Durability::kFlushedToDisk));
    ASSERT_TRUE(file.write("half", 4));
    file.abandon();  // as when a download fails half way
    EXPECT_FALSE(file.commit());
    expect_untouched();
}

TEST_F(ReplacingFile, ReplacesThatCannotBeMadeLeaveNothingBehind) {
    EXPECT_FALSE(qnb::os::replace_file(dir / "missing/target.dat", "x", 1, qnb::os::Durability::kLeftToTheSystem));
    EXPECT_FALSE(qnb::os::replace_file("", "x", 1, qnb::os::Durability::kLeftToTheSystem));
    expect_untouched();
    // A folder in the target's place: the rename fails and the temporary file goes.
    std::filesystem::create_directories(dir / "folder/inside");
    EXPECT_FALSE(qnb::os::replace_file(dir / "folder", "x", 1, qnb::os::Durability::kLeftToTheSystem));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder/inside"));
    EXPECT_EQ(entries(), 2u);
}

}  // namespace
