// The quoting works on bytes: the characters it looks at are ASCII, which UTF-8 never uses
// inside a longer character.
#include "runtime/os/command_line_quoting.h"

namespace qnb::os {

std::string quoted_command_line(const std::vector<std::string>& words) {
    std::string line;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (i > 0) line.push_back(' ');
        if (!word.empty() && word.find_first_of(" \t\n\v\"") == std::string::npos) {
            line += word;
            continue;
        }
        line.push_back('"');
        size_t backslashes = 0;
        for (char c : word) {
            if (c == '\\') {
                ++backslashes;
                continue;
            }
            // Backslashes before a quote are doubled, and one more escapes the quote itself.
            if (c == '"') backslashes = backslashes * 2 + 1;
            line.append(backslashes, '\\');
            backslashes = 0;
            line.push_back(c);
        }
        // Before the closing quote they are doubled too; elsewhere they stand for themselves.
        line.append(backslashes * 2, '\\');
        line.push_back('"');
    }
    return line;
}

}  // namespace qnb::os
