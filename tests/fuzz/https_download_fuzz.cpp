// The HTTPS download fed as a TLS peer would: a loopback TLS server answers every request with
// the input (after its first byte), one TLS record per chunk of a size the first byte chooses,
// and ends with or without the TLS close notice. The decrypted reply goes through the same
// header scan as plain HTTP. A completed download must hold exactly the reply's body, and a
// file download may only complete when the body provably arrived whole: ended by the close
// notice, or as long as the length the header announced.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/net/https_download.h"
#include "runtime/net/http_reply_scanner.h"
#include "tests/net/tls_peers.h"

namespace {

// A test CA, a certificate for localhost and the server, made once for the whole run.
struct TlsPeer {
    TlsPeer() : certificates(folder.path()), server(certificates.issue("localhost", {}), {}) {
        if (!certificates.ok() || server.port() == 0) {
            std::fprintf(stderr, "the loopback TLS server did not start\n");
            std::abort();
        }
        setenv("QUENBIT_CA_FILE", certificates.ca_file().c_str(), 1);
    }
    qnb_test::TempFolder folder;
    qnb_test::TestCertificates certificates;
    qnb_test::ScriptedTlsServer server;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TlsPeer peer;
    static const std::string target = peer.folder.file("download.bin");
    if (size == 0) return 0;
    const bool to_file = (data[0] & 0x80) != 0;
    const bool close_notice = (data[0] & 0x40) != 0;
    const size_t step = 1 + size_t(data[0] & 0x3F) * 32;
    std::string reply(reinterpret_cast<const char*>(data) + 1, size - 1);
    qnb_test::TlsScript script;
    for (size_t at = 0; at < reply.size(); at += step) script.pieces.push_back(reply.substr(at, step));
    script.pause_ms = 0;
    script.close_notify = close_notice;
    peer.server.set_script(script);

    qnb::HttpReplyScanner scanner;
    const std::string body = reply.substr(scanner.feed(reply));
    if (to_file) {
        std::remove(target.c_str());
        if (qnb::https_get_to_file("localhost", "/f", peer.server.port(), qnb::RtString(target), 5000) == 1) {
            if (qnb_test::read_file(target) != body) std::abort();
            const int64_t announced = scanner.content_length();
            const bool whole = announced >= 0 ? int64_t(body.size()) >= announced : close_notice;
            if (!scanner.header_ended() || !whole) std::abort();
        }
        std::remove(target.c_str());
    } else {
        const int32_t limit = 100;
        qnb::RtString text = qnb::https_get_to_text("localhost", "/t", peer.server.port(), limit, 5000);
        if (!text.empty() && text.view() != std::string_view(body).substr(0, limit)) std::abort();
    }
    return 0;
}
