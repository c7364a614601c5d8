// The reading side of an HTTP/1.0 reply, free of any socket: where the header ends and what
// length the server announced for the body.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qnb {

// The exact request the downloader sends.
std::string http_request_text(std::string_view host, std::string_view path);

// Finds the end of the header with a line-feed counter: carriage returns are ignored, a line
// feed counts, any other byte starts the count again; the second line feed in a row ends the
// header. Servers that end lines with a bare line feed are thus read like those using CR LF.
// Chunks may split the header anywhere.
class HttpReplyScanner {
public:
    // Scans one received chunk. Returns how many of its bytes belong to the header; the rest
    // are the first body bytes. Once the header has ended every later chunk is all body (0).
    size_t feed(std::string_view chunk);
    bool header_ended() const { return header_ended_; }
    // The Content-Length the server announced, or -1 when it gave none (or an unusable one).
    int64_t content_length() const { return conflicting_length_ ? -1 : content_length_; }

private:
    void end_line();

    bool header_ended_ = false;
    int line_feeds_ = 0;
    std::string line_;          // the current header line, carriage returns left out
    bool line_too_long_ = false;
    int64_t content_length_ = -1;
    bool conflicting_length_ = false;
};

}  // namespace qnb
