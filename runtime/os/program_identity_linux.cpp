// The program's file from /proc/self/exe, its arguments from /proc/self/cmdline.
#include "runtime/os/program_identity.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

namespace qnb::os {

namespace {

std::string read_program_file() {
    std::string buffer(4096, '\0');
    for (;;) {
        // readlink adds no terminating zero and returns the number of bytes it wrote.
        ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return std::string();
        // A count below the buffer size shows the whole path fitted; a count equal to it may mean
        // the path was cut.
        if (size_t(n) < buffer.size()) {
            buffer.resize(size_t(n));
            return buffer;
        }
        // The path filled the buffer: it may be cut short.
        if (buffer.size() > (1u << 20)) return std::string();
        // The buffer doubles, 4096, 8192 and so on, until a path fits or the buffer passes 1 MiB.
        buffer.resize(buffer.size() * 2);
    }
}

std::vector<std::string> read_program_arguments() {
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    // Read in binary and whole, so the zero bytes that separate the arguments survive.
    std::string raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    size_t start = 0;
    // Each argument ends in a zero byte: "ls\0-l\0" gives {"ls", "-l"}, "a\0\0" gives {"a", ""}.
    // An unreadable or empty file gives no arguments, and a last argument without its zero still
    // counts.
    while (start < raw.size()) {
        size_t end = raw.find('\0', start);
        if (end == std::string::npos) end = raw.size();
        arguments.push_back(raw.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

}  // namespace

const std::string& program_file() {
    // A function-local static is read once, and C++ makes its first use safe from several threads.
    static const std::string path = read_program_file();
    return path;
}

const std::vector<std::string>& program_arguments() {
    static const std::vector<std::string> arguments = read_program_arguments();
    return arguments;
}

}  // namespace qnb::os
