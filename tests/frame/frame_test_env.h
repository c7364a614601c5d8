// Helpers for the frame tests: a private temporary folder (the log goes there) and reading
// text files back.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <sstream>
#include <string>
#include <vector>

#include "support/environment_changes.h"
#include "support/temp_folder.h"
#include "runtime/os/program_identity.h"
#include "runtime/os/system_folders.h"

namespace qnb::testing_frame {

// True in the child process of a death test that gtest started by running this program
// again (the "threadsafe" style).
inline bool in_death_test_child() {
    for (const std::string& argument : qnb::os::program_arguments()) {
        if (argument.rfind("--gtest_internal_run_death_test", 0) == 0) return true;
    }
    return false;
}

// Makes a fresh folder and points TMPDIR at it, so the log of this test is its own. A death
// test's child uses the folder of its parent, which reads the results from there.
inline std::string use_private_tmpdir() {
    qnb::test::set_env("QUENBIT_NO_MESSAGE_BOX", "1");
    const char* inherited = std::getenv("QNB_FRAME_TEST_DIR");
    if (in_death_test_child() && inherited != nullptr) return inherited;
    std::string folder = qnb::test::make_temp_folder("qnb_frame_");
    qnb::test::set_env(qnb::os::temp_folder_variable(), (folder + "/").c_str());
    qnb::test::set_env("QNB_FRAME_TEST_DIR", folder.c_str());
    return folder;
}

// Removes a folder made by use_private_tmpdir (not in a death test's child).
inline void remove_private_tmpdir(const std::string& folder) {
    if (in_death_test_child() || std::filesystem::path(folder).filename().string().rfind("qnb_frame_", 0) != 0) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// The folder of the running test program, found independently of the runtime's own code, with
// forward slashes as the runtime writes it.
inline std::string test_program_folder() {
    const std::filesystem::path started_as = ::testing::internal::GetArgvs().front();
    return std::filesystem::canonical(std::filesystem::absolute(started_as)).parent_path().generic_string();
}

inline std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

inline std::vector<std::string> read_lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

}  // namespace qnb::testing_frame
