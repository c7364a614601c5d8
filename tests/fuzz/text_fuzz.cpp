// Texts from outside: URL decoding, UTF-8 to Latin-1 and decryption of hex text, with the
// encoders' round trips, and the key searched for in the text. The first byte gives the key
// length; the key follows, then the text.
#include <cstdlib>
#include <string_view>

#include "runtime/core/blowfish.h"
#include "runtime/core/text_search.h"
#include "runtime/core/url_coding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    size_t key_length = std::min(size_t(data[0] % 73), size - 1);
    std::string_view all(reinterpret_cast<const char*>(data), size);
    qnb::RtString key(all.substr(1, key_length));
    qnb::RtString text(all.substr(1 + key_length));

    qnb::RtString decoded = qnb::url_decode(text);
    if (decoded.length() > text.length()) std::abort();
    qnb::RtString latin = text;
    qnb::utf8_to_latin1(latin);
    if (latin.length() > text.length()) std::abort();
    qnb::RtString plain = qnb::decrypt_text(key, text);
    if (plain.length() > text.length() / 2) std::abort();

    // Any bytes survive encoding and decoding.
    if (qnb::url_decode(qnb::url_encode(text)) != text) std::abort();
    std::string_view until_zero = text.view().substr(0, text.view().find('\0'));
    if (qnb::decrypt_text(key, qnb::encrypt_text(key, text)).view() != until_zero) std::abort();

    // The search commands agree with std::string_view; replacing never reads out of bounds.
    if (!key.empty()) {
        const size_t first = text.view().find(key.view()), last = text.view().rfind(key.view());
        if (qnb::find_text(text, key, 0) != (first == std::string_view::npos ? -1 : int32_t(first))) std::abort();
        if (qnb::find_text_reverse(text, key, -1) != (last == std::string_view::npos ? -1 : int32_t(last)))
            std::abort();
        qnb::RtString replaced = qnb::replace_text(text, key, qnb::RtString(key.view().substr(key.length() / 2)));
        if (first == std::string_view::npos && replaced != text) std::abort();
    }
    return 0;
}
