// Fresh folders and files in the system's temporary folder, with names nobody else holds.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace qnb::test {

// A new empty folder named `prefix` and random letters; "" when none could be made.
inline std::string make_temp_folder(const std::string& prefix) {
    std::random_device random;
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    for (int attempt = 0; attempt < 100 && !error; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08x", unsigned(random()));
        const std::filesystem::path candidate = base / (prefix + suffix);
        // create_directory is false for a folder that is there already: someone else's.
        if (std::filesystem::create_directory(candidate, error)) return candidate.string();
    }
    return std::string();
}

// A new empty file likewise; "" when none could be made.
inline std::string make_temp_file(const std::string& prefix) {
    std::random_device random;
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    for (int attempt = 0; attempt < 100 && !error; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08x", unsigned(random()));
        const std::filesystem::path candidate = base / (prefix + suffix);
        if (std::filesystem::exists(candidate)) continue;
        std::ofstream(candidate, std::ios::binary);
        if (std::filesystem::exists(candidate)) return candidate.string();
    }
    return std::string();
}

}  // namespace qnb::test
