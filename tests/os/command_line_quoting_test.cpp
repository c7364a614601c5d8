// The command line Windows hands a new program: each word must come back out of the C
// runtime's splitter exactly as it went in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/os/command_line_quoting.h"

namespace {

TEST(CommandLineQuoting, EachWordSurvivesTheSplitter) {
    struct Case {
        std::vector<std::string> words;
        std::string line;
    };
    const Case cases[] = {
        {{"prog"}, "prog"},
        {{"prog", "a", "b"}, "prog a b"},
        {{"prog", ""}, "prog \"\""},                                   // an empty word is kept
        {{"C:\\Program Files\\x.exe", "two words"}, "\"C:\\Program Files\\x.exe\" \"two words\""},
        {{"p", "tab\there"}, "p \"tab\there\""},
        {{"p", "say \"hi\""}, "p \"say \\\"hi\\\"\""},                 // quotes inside are escaped
        {{"p", "C:\\dir\\"}, "p C:\\dir\\"},                           // no quotes: backslashes as they are
        {{"p", "C:\\my dir\\"}, "p \"C:\\my dir\\\\\""},               // doubled before the closing quote
        {{"p", "a\\\"b"}, "p \"a\\\\\\\"b\""},                          // backslash then quote
        {{"p", "caf\xC3\xA9"}, "p caf\xC3\xA9"},                        // UTF-8 passes through
        {{}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qnb::os::quoted_command_line(c.words), c.line) << c.line;
    }
}

}  // namespace
