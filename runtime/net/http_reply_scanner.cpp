// Header end detection and the announced body length of an HTTP reply.
#include "runtime/net/http_reply_scanner.h"

#include <cctype>

namespace qnb {

namespace {

// Only a Content-Length line is ever looked at; longer lines are skipped without storing them.
constexpr size_t kLongestKeptLine = 256;
constexpr std::string_view kLengthField = "content-length:";

// A decimal count with optional blanks around it, or -1.
int64_t parse_length(std::string_view text) {
    size_t begin = 0;
    while (begin < text.size() && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
    size_t end = text.size();
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    // At most 18 digits, so the value stays below 10^18 and cannot overflow int64_t. An empty or
    // blank-only field is refused.
    if (begin == end || end - begin > 18) return -1;
    int64_t value = 0;
    for (size_t i = begin; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool starts_with_field(std::string_view line, std::string_view field) {
    if (line.size() < field.size()) return false;
    for (size_t i = 0; i < field.size(); ++i) {
        // Only the line is lowercased, so the field must be given in lowercase; "Content-Length:"
        // and "CONTENT-LENGTH:" both match.
        if (std::tolower(static_cast<unsigned char>(line[i])) != field[i]) return false;
    }
    return true;
}

}  // namespace

std::string http_request_text(std::string_view host, std::string_view path) {
    std::string request;
    request.reserve(host.size() + path.size() + 100);
    request += "GET ";
    request += path;
    request += " HTTP/1.0\r\nHost:";
    request += host;
    request += "\r\nAccept: */*\r\nUser-Agent: Quenbit\r\n\r\n";
    return request;
}

void HttpReplyScanner::end_line() {
    if (!line_too_long_ && starts_with_field(line_, kLengthField)) {
        int64_t length = parse_length(std::string_view(line_).substr(kLengthField.size()));
        // A repeat with the same value is accepted. An unreadable value or a differing repeat
        // marks the length as conflicting and keeps the first value.
        if (length < 0 || (content_length_ >= 0 && content_length_ != length)) {
            conflicting_length_ = true;
        } else {
            content_length_ = length;
        }
    }
    line_.clear();
    line_too_long_ = false;
}

size_t HttpReplyScanner::feed(std::string_view chunk) {
    // Once the header has ended, the whole chunk is body.
    if (header_ended_) return 0;
    for (size_t i = 0; i < chunk.size(); ++i) {
        char byte = chunk[i];
        // Carriage returns are ignored, so both "\r\n\r\n" and "\n\n" end the header: two line
        // feeds with only CRs between them.
        if (byte == '\r') continue;
        if (byte == '\n') {
            end_line();
            if (++line_feeds_ == 2) {
                header_ended_ = true;
                // Counts the bytes up to and including this line feed, so the caller's substr
                // gives the body part of the chunk.
                return i + 1;
            }
            continue;
        }
        line_feeds_ = 0;
        if (line_.size() < kLongestKeptLine) {
            line_ += byte;
        } else {
            // A truncated line is not parsed in end_line, so a cut-off value is never read as a
            // length.
            line_too_long_ = true;
        }
    }
    return chunk.size();
}

}  // namespace qnb
