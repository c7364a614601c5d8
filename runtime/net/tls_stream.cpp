// TLS sessions for HTTPS downloads over OpenSSL.
#include "runtime/net/tls_stream.h"

#include <chrono>
#include <cstdlib>      // Required for: getenv
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <string>

#include "runtime/core/diagnostics.h"  // Required for: write_log_format
#include "runtime/net/socket_errors.h"
#include "runtime/net/socket_handle_ops.h"
#include "runtime/net/socket_sys.h"
#include "runtime/net/socket_table.h"
#include "runtime/net/system_trust.h"
#include "runtime/net/tcp_sockets.h"
#include "runtime/net/tls_socket_bio.h"

namespace qnb {

namespace {

using Clock = std::chrono::steady_clock;

// Deleters so the unique_ptrs below free through OpenSSL's own calls; unique_ptr never calls a
// deleter on a null pointer.
struct ContextFree {
    void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
};
struct SessionFree {
    void operator()(SSL* session) const { SSL_free(session); }
};

// Milliseconds left until `deadline`, 0 once it has passed.
int ms_left(Clock::time_point deadline) {
    // duration_cast truncates toward zero, so 0.9 ms left reads as 0 and counts as expired.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// The code a broken connection under TLS stands for.
int32_t transport_error_code(const SocketBioState& state) {
    // A failure OpenSSL raised without any socket error leaves last_error at 0 and is reported as
    // a reset.
    return state.last_error != 0 ? net_code_from_system(state.last_error) : int32_t(kNetConnectionReset);
}

// A DownloadStream whose bytes pass through an OpenSSL session that reads and writes the socket
// only through bio_state_; callers get it only from open_tls_stream.
class TlsStream final : public DownloadStream {
public:
    // The BIO and handle() must name the same socket: OpenSSL does its I/O through the BIO while
    // the waits below use handle().
    explicit TlsStream(SocketHandle handle) : DownloadStream(handle) { bio_state_.handle = handle; }
    ~TlsStream() override;

    // Sets up the session and runs the handshake; false with `reason` and the socket error set.
    bool start(const RtString& host, int32_t timeout_ms, std::string& reason);

    bool send_all(std::string_view bytes) override;
    StreamRead read(char* buffer, size_t size, size_t& got) override;

private:
    bool set_up(const RtString& host, std::string& reason);
    std::string handshake_failure(int ssl_error) const;

    // The BIO keeps this member's address, so it must outlive session_; members are destroyed in
    // reverse order, so the session goes first.
    SocketBioState bio_state_;
    std::unique_ptr<SSL_CTX, ContextFree> context_;
    std::unique_ptr<SSL, SessionFree> session_;
    // Set by start; it bounds the handshake and each send_all call.
    int32_t timeout_ms_ = 0;
    // Set by a finished handshake, cleared by a fatal error, after which OpenSSL must not be
    // asked to send anything.
    bool can_shut_down_ = false;
};

TlsStream::~TlsStream() {
    // Say goodbye (close_notify) without waiting for the answer: the socket closes next.
    if (can_shut_down_) SSL_shutdown(session_.get());
    // Leaves this thread's OpenSSL error queue empty for whatever runs next on it.
    ERR_clear_error();
}

bool TlsStream::set_up(const RtString& host, std::string& reason) {
    // A fresh context for each stream, so the trust store is loaded every time a stream starts.
    context_.reset(SSL_CTX_new(TLS_client_method()));
    if (context_ == nullptr || !SSL_CTX_set_min_proto_version(context_.get(), TLS1_2_VERSION)) {
        reason = "cannot set up TLS";
        return false;
    }
    // An empty QUENBIT_CA_FILE counts as unset and falls back to the system store.
    const char* ca_file = std::getenv("QUENBIT_CA_FILE");
    if (ca_file != nullptr && ca_file[0] != 0) {
        // The file is then the only trust source; the system store is not added.
        if (SSL_CTX_load_verify_locations(context_.get(), ca_file, nullptr) != 1) {
            reason = std::string("cannot read the CA file ") + ca_file;
            return false;
        }
    } else if (!load_system_trust(context_.get())) {
        reason = "cannot read the system's CA store";
        return false;
    }
    // With no callback, a certificate that fails OpenSSL's chain or name check aborts the
    // handshake.
    SSL_CTX_set_verify(context_.get(), SSL_VERIFY_PEER, nullptr);

    // Without a name there is nothing to check the certificate against, and OpenSSL would
    // accept any trusted certificate.
    std::string name = host.str();
    // A name with an embedded NUL is refused, since the C-string calls below would see only the
    // part before it.
    if (name.empty() || name.find('\0') != std::string::npos) {
        reason = "no host name to check the certificate against";
        return false;
    }
    session_.reset(SSL_new(context_.get()));
    if (session_ == nullptr) {
        reason = "cannot set up TLS";
        return false;
    }
    // Set on the session's own parameters, so the checks apply to this connection only.
    X509_VERIFY_PARAM* checks = SSL_get0_param(session_.get());
    bool name_ok;
    if (socket_sys::is_ipv4_text(name.c_str())) {
        // An address is checked against the certificate's IP entries; it is never sent as
        // the server name.
        name_ok = X509_VERIFY_PARAM_set1_ip_asc(checks, name.c_str()) == 1;
    } else {
        // A wildcard must cover a whole label: *.example.org matches, w*.example.org does not.
        X509_VERIFY_PARAM_set_hostflags(checks, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        // The name is both checked against the certificate and sent as the server name; if either
        // call fails, the host is refused.
        name_ok = X509_VERIFY_PARAM_set1_host(checks, name.c_str(), name.size()) == 1 &&
                  SSL_set_tlsext_host_name(session_.get(), name.c_str()) == 1;
    }
    if (!name_ok) {
        reason = "cannot use the host name " + name;
        return false;
    }
    BIO* bio = new_socket_bio(&bio_state_);
    if (bio == nullptr) {
        reason = "cannot set up TLS";
        return false;
    }
    // One BIO serves both reading and writing.
    SSL_set_bio(session_.get(), bio, bio);  // the session owns the BIO from here
    return true;
}

// Tries causes from most to least specific: a rejected certificate, a peer close, a socket error,
// then OpenSSL's last queued reason.
std::string TlsStream::handshake_failure(int ssl_error) const {
    // Checked first, since a rejected certificate also ends the handshake as an ordinary error.
    long verified = SSL_get_verify_result(session_.get());
    if (verified != X509_V_OK) {
        return std::string("certificate not accepted: ") + X509_verify_cert_error_string(verified);
    }
    if (bio_state_.at_end) return "the server closed the connection during the handshake";
    if (ssl_error == SSL_ERROR_SYSCALL && bio_state_.last_error != 0) {
        return std::string("connection lost during the handshake: ") + socket_sys::error_description(bio_state_.last_error);
    }
    // Peeked, not taken; start clears the queue afterwards.
    unsigned long error = ERR_peek_last_error();
    const char* text = error != 0 ? ERR_reason_error_string(error) : nullptr;
    return std::string("handshake failed: ") + (text != nullptr ? text : "no reason given");
}

bool TlsStream::start(const RtString& host, int32_t timeout_ms, std::string& reason) {
    timeout_ms_ = effective_connect_timeout(timeout_ms);
    // Drops errors queued earlier on this thread, so handshake_failure sees only this handshake's.
    ERR_clear_error();
    if (!set_up(host, reason)) {
        // Setup failures are reported as refused, like a failed handshake.
        set_socket_error(kNetConnectionRefused);
        ERR_clear_error();
        return false;
    }
    // One deadline for the whole handshake: with 5000 ms allowed and 4200 ms spent, the next wait
    // is at most 800 ms.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms_);
    for (;;) {
        ERR_clear_error();
        int result = SSL_connect(session_.get());
        if (result == 1) {
            can_shut_down_ = true;
            return true;
        }
        int ssl_error = SSL_get_error(session_.get(), result);
        // The non-blocking socket had nothing to read or no room to write; wait for it, then call
        // SSL_connect again.
        if (ssl_error == SSL_ERROR_WANT_READ || ssl_error == SSL_ERROR_WANT_WRITE) {
            int left = ms_left(deadline);
            if (left == 0) {
                reason = "handshake timed out";
                set_socket_error(kNetInProgress);
                break;
            }
            // The wait's result is not checked: the next SSL_connect finds out what happened, and
            // the deadline bounds the loop.
            socket_sys::wait(handle(), ssl_error == SSL_ERROR_WANT_WRITE, left);
            continue;
        }
        reason = handshake_failure(ssl_error);
        // can_shut_down_ stays false, so the destructor sends no close_notify.
        set_socket_error(kNetConnectionRefused);
        break;
    }
    ERR_clear_error();
    return false;
}

bool TlsStream::send_all(std::string_view bytes) {
    // Each call gets a fresh timeout_ms_, so the limit applies per call rather than to the whole
    // transfer.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms_);
    for (;;) {
        ERR_clear_error();
        size_t written = 0;
        // Without partial writes enabled, success means every byte went out.
        if (SSL_write_ex(session_.get(), bytes.data(), bytes.size(), &written) == 1) return true;
        // 0 stands for the failed _ex call's result, which SSL_get_error only needs to know was
        // not success.
        int ssl_error = SSL_get_error(session_.get(), 0);
        if (ssl_error == SSL_ERROR_WANT_READ || ssl_error == SSL_ERROR_WANT_WRITE) {
            int left = ms_left(deadline);
            if (left == 0) {
                set_socket_error(kNetTimedOut);
                return false;
            }
            socket_sys::wait(handle(), ssl_error == SSL_ERROR_WANT_WRITE, left);
            continue;
        }
        // After a fatal error the destructor must not attempt a shutdown.
        can_shut_down_ = false;
        set_socket_error(transport_error_code(bio_state_));
        ERR_clear_error();
        return false;
    }
}

// Makes one attempt and never waits: the caller waits on the socket as kWaitRead or kWaitWrite
// says, then calls again.
StreamRead TlsStream::read(char* buffer, size_t size, size_t& got) {
    ERR_clear_error();
    if (SSL_read_ex(session_.get(), buffer, size, &got) == 1) return StreamRead::kData;
    switch (SSL_get_error(session_.get(), 0)) {
        case SSL_ERROR_WANT_READ: return StreamRead::kWaitRead;
        // OpenSSL may need to write before more data can be read.
        case SSL_ERROR_WANT_WRITE: return StreamRead::kWaitWrite;
        case SSL_ERROR_ZERO_RETURN: return StreamRead::kEnded;  // the server's close_notify
        default: break;
    }
    can_shut_down_ = false;
    ERR_clear_error();
    // A plain close under TLS: whether the body is complete is for the caller to judge.
    if (bio_state_.at_end) return StreamRead::kEndedWithoutNotice;
    set_socket_error(transport_error_code(bio_state_));
    return StreamRead::kFailed;
}

}  // namespace

std::unique_ptr<DownloadStream> open_tls_stream(int32_t slot, const RtString& host, int32_t timeout_ms) {
    // The slot must hold a connected non-blocking TCP socket.
    const SocketSlot& record = socket_table().slots[slot];
    auto stream = std::make_unique<TlsStream>(record.handle);
    std::string reason;
    if (stream->start(host, timeout_ms, reason)) return stream;
    // %.200s and %.300s cap the host and the reason, which bounds the log line.
    write_log_format("HTTPS: handshake with %.200s:%d failed: %.300s\n", host.c_str(),
                     int(socket_peer_port(slot)), reason.c_str());
    // The stream is destroyed here without a finished handshake, so no shutdown is sent.
    return nullptr;
}

}  // namespace qnb
