// The user folders on Windows: DOCUMENTS and APPDATA come from the known folders, which the
// environment also names for programs started by the desktop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "runtime/files/platform_info.h"

namespace qnb {
namespace {

TEST(PlatformInfo, KnownFolders) {
    const std::string documents = platform_info("DOCUMENTS").str();
    ASSERT_FALSE(documents.empty());
    EXPECT_TRUE(std::filesystem::is_directory(documents)) << documents;
    EXPECT_EQ(std::filesystem::path(documents).filename(), "Documents");

    const char* local = std::getenv("LOCALAPPDATA");
    ASSERT_NE(local, nullptr);
    const std::string appdata = platform_info("APPDATA").str();
    // The runtime's own folder under the local application data, made on first asking.
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::path(appdata).parent_path(), local)) << appdata;
    EXPECT_EQ(std::filesystem::path(appdata).filename(), "Quenbit");
    EXPECT_TRUE(std::filesystem::is_directory(appdata));
    EXPECT_EQ(platform_info("appdata"), RtString(appdata));
}

}  // namespace
}  // namespace qnb
