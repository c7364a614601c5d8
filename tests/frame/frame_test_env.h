// Helpers for the frame tests: a private temporary folder (the log goes there) and reading
// text files back.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qnb::testing_frame {

// Makes a fresh folder and points TMPDIR at it, so the log of this test is its own.
inline std::string use_private_tmpdir() {
    char pattern[] = "/tmp/qnb_frame_XXXXXX";
    const char* dir = mkdtemp(pattern);
    std::string folder = dir ? dir : "/tmp";
    setenv("TMPDIR", (folder + "/").c_str(), 1);
    setenv("QUENBIT_NO_MESSAGE_BOX", "1", 1);
    return folder;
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
