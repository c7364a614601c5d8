// Fresh folders and files in the system's temporary folder, with names nobody else holds.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace qnb::test {

// Tries names `prefix` + random letters in the temp folder until `make` makes one there;
// "" when none could be made.
template <typename Make>
inline std::string make_temp_name(const std::string& prefix, Make make) {
    std::random_device random;
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    for (int attempt = 0; attempt < 100 && !error; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08x", unsigned(random()));
        const std::filesystem::path candidate = base / (prefix + suffix);
        if (make(candidate, error)) return candidate.string();
    }
    return std::string();
}

// A new empty folder named `prefix` and random letters; "" when none could be made.
inline std::string make_temp_folder(const std::string& prefix) {
    // create_directory is false for a folder that is there already: someone else's.
    return make_temp_name(prefix, [](const std::filesystem::path& candidate, std::error_code& error) {
        return std::filesystem::create_directory(candidate, error);
    });
}

// A new empty file likewise; "" when none could be made.
inline std::string make_temp_file(const std::string& prefix) {
    return make_temp_name(prefix, [](const std::filesystem::path& candidate, std::error_code&) {
        if (std::filesystem::exists(candidate)) return false;
        std::ofstream(candidate, std::ios::binary);
        return std::filesystem::exists(candidate);
    });
}

}  // namespace qnb::test
