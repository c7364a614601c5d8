// HTTP reply headers as a peer sends them, cut into chunks anywhere: the scanner must find the
// same header end and announced length however the reply is split.
#include <cstdlib>
#include <string_view>

#include "runtime/net/http_reply_scanner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    size_t step = 1 + data[0] % 64;  // chunk size of the split run
    std::string_view reply(reinterpret_cast<const char*>(data) + 1, size - 1);

    qnb::HttpReplyScanner whole;
    size_t header_whole = whole.feed(reply);

    qnb::HttpReplyScanner split;
    size_t header_split = 0;
    for (size_t at = 0; at < reply.size(); at += step) {
        std::string_view chunk = reply.substr(at, step);
        size_t part = split.feed(chunk);
        if (part > chunk.size()) std::abort();
        header_split += part;
    }
    if (header_split != header_whole || split.header_ended() != whole.header_ended()) std::abort();
    if (split.content_length() != whole.content_length()) std::abort();
    if (whole.header_ended() && split.feed(reply) != 0) std::abort();
    return 0;
}
