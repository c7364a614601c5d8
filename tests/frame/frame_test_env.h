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

namespace qnb::testing_frame {

// True in the child process of a death test that gtest started by running this program
// again (the "threadsafe" style).
inline bool in_death_test_child() {
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    std::string line((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return line.find("--gtest_internal_run_death_test") != std::string::npos;
}

// Makes a fresh folder and points TMPDIR at it, so the log of this test is its own. A death
// test's child uses the folder of its parent, which reads the results from there.
inline std::string use_private_tmpdir() {
    setenv("QUENBIT_NO_MESSAGE_BOX", "1", 1);
    const char* inherited = std::getenv("QNB_FRAME_TEST_DIR");
    if (in_death_test_child() && inherited != nullptr) return inherited;
    char pattern[] = "/tmp/qnb_frame_XXXXXX";
    const char* dir = mkdtemp(pattern);
    std::string folder = dir ? dir : "/tmp";
    setenv("TMPDIR", (folder + "/").c_str(), 1);
    setenv("QNB_FRAME_TEST_DIR", folder.c_str(), 1);
    return folder;
}

// Removes a folder made by use_private_tmpdir (not in a death test's child).
inline void remove_private_tmpdir(const std::string& folder) {
    if (in_death_test_child() || folder.rfind("/tmp/qnb_frame_", 0) != 0) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// The folder of the running test program, found independently of the runtime's own code.
inline std::string test_program_folder() {
    return std::filesystem::canonical("/proc/self/exe").parent_path().string();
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
