// Line splitting for the settings stores.
#include "runtime/files/text_lines.h"

#include <cstring>

#include "runtime/files/file_channels.h"

namespace qnb {

std::vector<std::string> split_text_lines(const uint8_t* data, size_t size, size_t max_lines) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < size && lines.size() < max_lines) {
        size_t left = size - at;
        // A line longer than kMaxLineBytes is cut there, and the rest starts the next line with no
        // byte lost.
        size_t limit = left < size_t(kMaxLineBytes) ? left : size_t(kMaxLineBytes);
        const void* feed = std::memchr(data + at, '\n', limit);
        size_t length = feed != nullptr ? size_t(static_cast<const uint8_t*>(feed) - (data + at)) : limit;
        size_t kept = length;
        if (feed != nullptr && kept > 0 && data[at + kept - 1] == '\r') --kept;
        lines.emplace_back(reinterpret_cast<const char*>(data + at), kept);
        // The line feed is consumed but not kept, so "ab\r\ncd" gives "ab" and "cd", and data
        // ending in a line feed adds no empty last line.
        at += length + (feed != nullptr ? 1 : 0);
    }
    return lines;
}

}  // namespace qnb
