// Finding the end of an HTTP reply header and the announced body length, however the reply
// is cut into chunks.
#include <gtest/gtest.h>

#include <string>

#include "runtime/net/http_reply_scanner.h"

namespace qnb {
namespace {

struct Split {
    bool ended;
    std::string body;
    // Stays -1 when no usable length header was found.
    int64_t length;
};

// Feeds the reply in pieces of `piece` bytes and collects what follows the header.
Split scan(const std::string& reply, size_t piece) {
    HttpReplyScanner scanner;
    Split result{false, "", -1};
    for (size_t at = 0; at < reply.size(); at += piece) {
        std::string chunk = reply.substr(at, piece);
        // feed returns the offset in this chunk where the body begins. scan relies on it returning
        // 0 for chunks after the header, so whole chunks are appended then.
        size_t header = scanner.feed(chunk);
        if (scanner.header_ended()) result.body += chunk.substr(header);
    }
    result.ended = scanner.header_ended();
    result.length = scanner.content_length();
    return result;
}

TEST(HttpReplyScanner, HeaderEndsAtTheFirstEmptyLineWhateverTheLineEndsAndChunks) {
    struct Case {
        const char* name;
        std::string reply;
        bool ended;
        std::string body;
        int64_t length;
    };
    const Case cases[] = {
        {"crlf", "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello", true, "hello", 5},
        {"bare lf", "HTTP/1.0 200 OK\nContent-Length: 5\n\nhello", true, "hello", 5},
        {"mixed", "HTTP/1.0 200 OK\r\nA: b\n\r\nhello", true, "hello", -1},
        {"stray cr", "HTTP/1.0 200 OK\r\r\n\r\r\nhello", true, "hello", -1},
        {"body keeps its line ends", "HTTP/1.0 200 OK\n\n\r\n\nx\n\n", true, "\r\n\nx\n\n", -1},
        {"empty body", "HTTP/1.0 404 Not Found\r\n\r\n", true, "", -1},
        {"no end", "HTTP/1.0 200 OK\r\nA: b\r\n", false, "", -1},
        {"cr lines are not empty lines", "HTTP/1.0 200 OK\r\nX\r \r\nbody", false, "", -1},
        {"length case and blanks", "HTTP/1.0 200 OK\ncOnTeNt-LeNgTh:\t 12 \n\n", true, "", 12},
        {"bad length", "HTTP/1.0 200 OK\nContent-Length: 1x\n\n", true, "", -1},
        {"conflicting lengths", "HTTP/1.0 200 OK\nContent-Length: 3\nContent-Length: 4\n\nabc", true, "abc", -1},
        {"repeated equal lengths", "HTTP/1.0 200 OK\nContent-Length: 3\nContent-Length: 3\n\nabc", true, "abc", 3},
        {"length in body is not a header", "HTTP/1.0 200 OK\n\nContent-Length: 9\n", true, "Content-Length: 9\n", -1},
    };
    for (const Case& c : cases) {
        // A piece of 1 splits every CR LF pair, while 1023 is longer than any reply here, so the
        // reply arrives in one chunk.
        for (size_t piece : {size_t(1), size_t(2), size_t(3), size_t(7), size_t(1023)}) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
            // The cases show the rules: a lone CR does not end a line, while CR LF and a bare LF
            // both do. "Content-Length" matches in any case and with blanks around the value. A
            // malformed value or two different values give -1, but equal repeats are accepted.
            Split split = scan(c.reply, piece);
            EXPECT_EQ(split.ended, c.ended);
            EXPECT_EQ(split.body, c.body);
            EXPECT_EQ(split.length, c.length);
        }
    }
}

TEST(HttpReplyScanner, VeryLongHeaderLinesAreSkippedNotStored) {
    // The length line is padded with 100000 spaces, and the next header has a 1 MiB value. The
    // header end and the body must still be found with 1023-byte chunks.
    std::string reply = "HTTP/1.0 200 OK\nContent-Length: 4" + std::string(100000, ' ') + "1\n" +
                        "X-Long: " + std::string(1 << 20, 'a') + "\n\nbody";
    Split split = scan(reply, 1023);
    EXPECT_TRUE(split.ended);
    EXPECT_EQ(split.body, "body");
    EXPECT_EQ(split.length, -1);  // the overlong length line was not read
}

TEST(HttpRequest, RequestTextIsExact) {
    EXPECT_EQ(http_request_text("example.test", "/a/b.bin"),
              "GET /a/b.bin HTTP/1.0\r\nHost:example.test\r\nAccept: */*\r\nUser-Agent: Quenbit\r\n\r\n");
    // An empty host and path are put in as they are, leaving two spaces after GET.
    EXPECT_EQ(http_request_text("", ""), "GET  HTTP/1.0\r\nHost:\r\nAccept: */*\r\nUser-Agent: Quenbit\r\n\r\n");
    std::string long_path = "/" + std::string(5000, 'p');
    // Besides the path, the request holds 59 fixed characters, counting the one-character host: 4
    // + 11 + 8 + 13 + 21 + 2. So a 5000-byte path is neither cut nor rejected.
    EXPECT_EQ(http_request_text("h", long_path).size(), 5000 + 1 + 59u);
}

}  // namespace
}  // namespace qnb
