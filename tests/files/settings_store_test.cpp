// The INI store and the line store: parsing, lookups, updates, the cache by name and the
// crash-safe write-back.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "files_test_support.h"
#include "runtime/core/last_error.h"
#include "runtime/core/program_end.h"
#include "runtime/files/ini_store.h"
#include "runtime/files/line_store.h"
#include "runtime/files/memory_file.h"
#include "runtime/os/environment.h"
#include "runtime/os/processes.h"
#include "support/browser_platform.h"
#include "support/exit_checks.h"

namespace qnb {
namespace {

using testing_files::read_file;
using testing_files::ScratchDir;
using testing_files::write_file;

class Settings : public ::testing::Test {
protected:
    void TearDown() override {
        // Leave no store pointing into the removed folder.
        ini_open("");
        line_read("", 0);
    }
    ScratchDir dir;
};

TEST_F(Settings, IniParsingRules) {
    std::string path = dir / "game.ini";
    write_file(path,
               "top=level\r\n"
               "  [ Video ]  \r\n"
               "width = 1024  \r\n"
               "height=768\t\r\n"
               "; comment=ignored\r\n"
               "  ;indented=comment\r\n"
               "key value\r\n"
               "empty=\r\n"
               "spaced   =   far\r\n"
               "dup=first\r\n"
               "dup=second\r\n"
               "[Empty]\r\n"
               "no equals here\r\n"
               "[Audio]\r\n"
               "volume=80\r\n"
               "[video]\r\n"
               "depth=32\r\n");
    ini_open(RtString(path));
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"", "top", "level"},
        {"Video", "width", "1024  "},  // trailing spaces stay
        {"VIDEO", "HEIGHT", "768"},    // trailing control bytes go
        {"Video", ";", "<default>"},
        {"Video", "key", "<default>"},  // a line without "=" is ignored
        {"Video", "empty", "<default>"},
        {"Video", "spaced", "far"},
        {"Video", "dup", "first"},
        {"Audio", "volume", "80"},
        {"Video", "depth", "<default>"},  // only the first section of a name is searched
        {"Missing", "volume", "<default>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ini_get(c.section, c.key, "<default>"), c.expected);
    }
    // Nothing changed, so nothing is written back.
    ini_open("");
    EXPECT_NE(read_file(path).find("; comment"), std::string::npos);
}

TEST_F(Settings, IniUpdatesAndWriteBack) {
    std::string path = dir / "put.ini";
    write_file(path, "[S]\r\na=1\r\nb=2\r\nc=3\r\n[Gone]\r\n[T]\r\nx=9\r\n");
    ini_open(RtString(path));
    ini_put("s", "A", "");  // removal: the last entry takes its place
    ini_put("S", "b", "two");
    ini_put("S", "new", "n");
    ini_put("S", "absent", "");  // changes nothing
    ini_put("T", "x", "");       // T becomes empty and vanishes
    ini_put("U", "u", "1");
    EXPECT_EQ(ini_get("S", "a", "-"), "-");
    ini_open("");
    EXPECT_EQ(read_file(path), "[S]\r\nc=3\r\nb=two\r\nnew=n\r\n[U]\r\nu=1\r\n");

    // A missing file starts empty and is created by write-back.
    std::string fresh = dir / "fresh.ini";
    ini_open(RtString(fresh));
    EXPECT_EQ(ini_get("A", "k", "d"), "d");
    ini_put("A", "k", "v");
    ini_open(RtString(path));
    EXPECT_EQ(read_file(fresh), "[A]\r\nk=v\r\n");
    EXPECT_EQ(ini_get("s", "B", ""), "two");
}

TEST_F(Settings, IniFromMemoryIsNeverWritten) {
    static const char text[] = "[A]\nk=v\n";
    RtString mem = memory_file_name(text, sizeof text - 1);
    ini_open(mem);
    EXPECT_EQ(ini_get("a", "K", ""), "v");
    ini_put("A", "k", "changed");
    ini_open("");
    EXPECT_STREQ(text, "[A]\nk=v\n");
}

TEST_F(Settings, IniWriteBackNeverLosesTheOldFile) {
    std::string path = dir / "safe.ini";
    write_file(path, "[A]\r\nk=old\r\n");
    std::string link = dir / "safe.link";
    // The browser's files take no second name; there the last check is left out.
    std::error_code no_link;
    std::filesystem::create_hard_link(path, link, no_link);
    ASSERT_TRUE(!no_link || qnb::test::on_browser_platform()) << no_link.message();
    ini_open(RtString(path));
    ini_put("A", "k", "new");

    // While the new file cannot be made, the old one stays whole and the change stays pending.
    std::string blocker = path + ".tmp" + std::to_string(os::current_process_id());
    ASSERT_TRUE(std::filesystem::create_directory(blocker));
    ini_write_back();
    EXPECT_EQ(read_file(path), "[A]\r\nk=old\r\n");
    ASSERT_TRUE(std::filesystem::remove(blocker));
    ini_write_back();
    EXPECT_EQ(read_file(path), "[A]\r\nk=new\r\n");
    // The new contents arrived as a new file renamed over the old one, never by emptying it.
    if (!no_link) {
        EXPECT_EQ(read_file(link), "[A]\r\nk=old\r\n");
    }
    EXPECT_FALSE(std::filesystem::exists(blocker));
}

TEST_F(Settings, StoresWriteBackAtProgramEnd) {
    // Where a death test's child is a new run of this program (Windows), it makes a scratch
    // folder of its own: it writes into its parent's, named in the environment.
    const char* parents = std::getenv("QNB_END_FOLDER");
    const std::string folder = parents != nullptr ? parents : dir.path();
    os::set_environment_variable("QNB_END_FOLDER", folder.c_str());
    std::string ini = folder + "/end.ini";
    std::string lines = folder + "/end.txt";
    QNB_EXPECT_EXIT(
        {
            ini_open(RtString(ini));
            ini_put("Game", "level", "3");
            line_write(RtString(lines), 2, "third");
            end_program();
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(read_file(ini), "[Game]\r\nlevel=3\r\n");
    EXPECT_EQ(read_file(lines), "\r\n\r\nthird\r\n");
}

TEST_F(Settings, LineStoreReadsByNumber) {
    std::string path = dir / "three.txt";
    write_file(path, "one\r\n2.5\r\n  three \t\r\n");
    RtString name(path);
    EXPECT_EQ(line_read(name, 0), "one");
    EXPECT_EQ(line_read(name, 1.9), "2.5");  // numbers are truncated
    EXPECT_EQ(line_read_number(name, 1), 2.5);
    EXPECT_EQ(line_read(name, 2), "  three ");  // only bytes below 32 are trimmed
    EXPECT_EQ(line_read(name, 3), "NO_DATA");
    EXPECT_EQ(line_read_int(name, 3), 0);
    for (double bad : {256.0, -1.0, 1e10, std::nan("")}) {
        clear_last_error();
        EXPECT_EQ(line_read(name, bad), "NO_DATA");
        EXPECT_EQ(last_error().code, uint32_t(kErrOutOfMemory));
    }
    EXPECT_EQ(line_read(name, -0.5), "one");  // truncates to 0

    std::string missing = dir / "missing.txt";
    clear_last_error();
    EXPECT_EQ(line_read(RtString(missing), 0), "NO_FILE");
    EXPECT_EQ(last_error().code, uint32_t(kErrNoSuchFile));
    EXPECT_EQ(line_read(RtString(missing), 0), "NO_DATA");  // now cached, with no lines
}

TEST_F(Settings, LineStoreWritesAndWritesBackOnFileSwitch) {
    std::string path = dir / "lines.txt";
    write_file(path, "a\nb\nc\n");
    RtString name(path);
    EXPECT_EQ(line_write(name, 10, "ten"), 0);
    EXPECT_EQ(line_write(name, 1, std::string(2000, 'w').c_str()), 0);
    EXPECT_EQ(line_write_number(name, 2, 0.5), 0);
    EXPECT_EQ(line_write(name, 256, "x"), 7);
    EXPECT_EQ(last_error().code, uint32_t(kErrOutOfMemory));
    EXPECT_EQ(line_read(name, 10), "ten");
    EXPECT_EQ(line_read(name, 1).length(), 1023u);  // values are cut to a slot
    line_read(RtString(dir / "other.txt"), 0);         // the switch writes lines.txt back
    EXPECT_EQ(read_file(path), "a\r\n" + std::string(1023, 'w') + "\r\n0.5\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nten\r\n");

    // Only the first 256 lines are loaded.
    std::string many;
    for (int i = 0; i < 300; ++i) many += std::to_string(i) + "\n";
    write_file(dir / "many.txt", many);
    EXPECT_EQ(line_read(RtString(dir / "many.txt"), 255), "255");

    // A memory file is read but never written.
    static const char text[] = "m0\nm1\n";
    RtString mem = memory_file_name(text, sizeof text - 1);
    EXPECT_EQ(line_read(mem, 1), "m1");
    line_write(mem, 0, "changed");
    EXPECT_EQ(line_read(mem, 0), "changed");
    line_read(name, 0);
    EXPECT_STREQ(text, "m0\nm1\n");
}

}  // namespace
}  // namespace qnb
