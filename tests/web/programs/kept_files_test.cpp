// Files a program writes in the home folder are kept across visits (IndexedDB behind the home
// folder, runtime/os/persistent_storage_emscripten.*). tests/web/run_programs.mjs visits the page
// four times on one browser profile, each visit a run of some of these cases: the first writes
// settings and lines, the second (a reload) a file through a channel and a download, and the
// third (a reload) and the fourth (after the browser started again) find all of it. The second
// visit writes no settings, since a settings save carries every file written before it along.
#include <emscripten.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "runtime/files/file_channels.h"
#include "runtime/files/ini_store.h"
#include "runtime/files/line_store.h"
#include "runtime/files/platform_info.h"
#include "runtime/net/http_download.h"

namespace qnb {
namespace {

// The settings files in the application-data folder, the others in the documents folder.
std::string settings_file() { return platform_info("APPDATA").str() + "/kept_settings.ini"; }
std::string exit_settings_file() { return platform_info("APPDATA").str() + "/kept_at_exit.ini"; }
std::string lines_file() { return platform_info("DOCUMENTS").str() + "/kept_lines.txt"; }
std::string channel_file() { return platform_info("DOCUMENTS").str() + "/kept_channel.txt"; }
std::string download_file() { return platform_info("DOCUMENTS").str() + "/kept_download.txt"; }

// The runner's server answers this on the page's own origin.
constexpr const char* kDownloadedText = "the page's own server answers\n";

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(KeptFiles, FoldersAreInTheKeptHomeFolder) {
    for (const char* folder : {"APPDATA", "DOCUMENTS"}) {
        const std::string path = platform_info(folder).str();
        EXPECT_EQ(path.rfind("/home/web_user/", 0), 0u) << folder << ": " << path;
        EXPECT_TRUE(std::filesystem::is_directory(path)) << folder << ": " << path;
    }
}

TEST(KeptFiles, SettingsWrittenOnTheFirstVisit) {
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
    // Left to the write-back at the program's end.
    ini_open(RtString(exit_settings_file()));
    ini_put("saved", "at", "exit");
}

TEST(KeptFiles, FilesWrittenOnTheSecondVisit) {
    ASSERT_FALSE(std::filesystem::exists(channel_file())) << "the profile is not fresh";
    ASSERT_EQ(open_file(1, RtString(channel_file()), 0), 1);
    write_line(1, "written through a channel");
    close_file(1);
    const int32_t port = emscripten_run_script_int("Number(location.port)");
    EXPECT_EQ(http_get_to_file("127.0.0.1", "/downloads/text", port, RtString(download_file()), 5000), 1);
}

TEST(KeptFiles, AllBackOnTheNextVisits) {
    ini_open(RtString(settings_file()));
    EXPECT_EQ(ini_get("player", "name", "none"), "Ada");
    EXPECT_EQ(ini_get("sound", "volume", "none"), "70");
    ini_open(RtString(exit_settings_file()));
    EXPECT_EQ(ini_get("saved", "at", "none"), "exit");
    EXPECT_EQ(line_read(RtString(lines_file()), 3), "third line");
    EXPECT_EQ(line_read_number(RtString(lines_file()), 200), 12.5);
    EXPECT_EQ(read_file(download_file()), kDownloadedText);
    ASSERT_EQ(open_file(1, RtString(channel_file()), 1), 1) << channel_file();
    EXPECT_EQ(read_line(1), "written through a channel");
    close_file(1);
}

}  // namespace
}  // namespace qnb
