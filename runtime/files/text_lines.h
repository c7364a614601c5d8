// Splitting a file's bytes into lines the way read_line does: a line ends at a line feed or
// after 1023 bytes, and a carriage return directly before the line feed is removed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qnb {

// At most `max_lines` lines (the rest of the data is not looked at).
std::vector<std::string> split_text_lines(const uint8_t* data, size_t size, size_t max_lines = SIZE_MAX);

}  // namespace qnb
