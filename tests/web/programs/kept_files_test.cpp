// Files a program writes in the home folder are kept across visits (IndexedDB behind the home
// folder, runtime/os/persistent_storage_emscripten.*). tests/web/run_programs.mjs runs the page
// three times on one browser profile: the first visit writes, the reload and a visit after the
// browser started again find what was written. Each visit is a run of one case.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/files/ini_store.h"
#include "runtime/files/line_store.h"
#include "runtime/files/platform_info.h"

namespace qnb {
namespace {

// The settings file in the application-data folder, the line file in the documents folder.
std::string settings_file() { return platform_info("APPDATA").str() + "/kept_settings.ini"; }
std::string lines_file() { return platform_info("DOCUMENTS").str() + "/kept_lines.txt"; }

TEST(KeptFiles, FolderIsTheKeptHomeFolder) {
    for (const char* folder : {"APPDATA", "DOCUMENTS"})
        EXPECT_EQ(platform_info(folder).str().rfind("/home/web_user/", 0), 0u) << folder << ": " << platform_info(folder).str();
}

TEST(KeptFiles, WrittenOnTheFirstVisit) {
    ASSERT_EQ(line_read(RtString(lines_file()), 3), "NO_FILE") << "the profile is not fresh";
    ini_open(RtString(settings_file()));
    ASSERT_EQ(ini_get("player", "name", "none"), "none") << "the profile is not fresh";
    ini_put("player", "name", "Ada");
    ini_put("sound", "volume", "70");
    ini_write_back();
    EXPECT_EQ(line_write(RtString(lines_file()), 3, "third line"), 0);
    EXPECT_EQ(line_write_number(RtString(lines_file()), 200, 12.5), 0);
    line_write_back();
    // Both are files now, not only lines in memory: the next visit can find only files.
    EXPECT_TRUE(std::filesystem::is_regular_file(settings_file())) << settings_file();
    EXPECT_TRUE(std::filesystem::is_regular_file(lines_file())) << lines_file();
}

TEST(KeptFiles, BackOnTheNextVisit) {
    ini_open(RtString(settings_file()));
    EXPECT_EQ(ini_get("player", "name", "none"), "Ada");
    EXPECT_EQ(ini_get("sound", "volume", "none"), "70");
    EXPECT_EQ(line_read(RtString(lines_file()), 3), "third line");
    EXPECT_EQ(line_read_number(RtString(lines_file()), 200), 12.5);
}

}  // namespace
}  // namespace qnb
