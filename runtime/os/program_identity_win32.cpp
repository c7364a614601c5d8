// The program's file from GetModuleFileNameW, its arguments split from GetCommandLineW by the
// system's own rules (CommandLineToArgvW), both in UTF-8.
#include "runtime/os/program_identity.h"

#include <windows.h>
#include <shellapi.h>  // Required for: CommandLineToArgvW

#include "runtime/os/wide_text_win32.h"

namespace qnb::os {

namespace {

std::string read_program_file() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
        if (length == 0) return std::string();
        if (length < buffer.size()) return utf8_text(buffer.c_str(), int(length));
        // The path filled the buffer: it is cut short.
        if (buffer.size() > 32768) return std::string();
        buffer.resize(buffer.size() * 2);
    }
}

std::vector<std::string> read_program_arguments() {
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (words == nullptr) return arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(utf8_text(words[i]));
    ::LocalFree(words);
    return arguments;
}

}  // namespace

const std::string& program_file() {
    static const std::string path = read_program_file();
    return path;
}

const std::vector<std::string>& program_arguments() {
    static const std::vector<std::string> arguments = read_program_arguments();
    return arguments;
}

}  // namespace qnb::os
