// TLS peers on the loopback interface for the HTTPS tests, benchmarks and fuzzing: Python's
// http.server behind its ssl module (a server that is none of ours), and a scripted TLS server
// of our own (OpenSSL) that can break off the handshake, send a reply in pieces, end with or
// without the TLS close notice, or stream a large file. Every wait has a deadline.
#pragma once

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <pthread.h>
#include <signal.h>

#include <cstring>
#include <fstream>
#include <mutex>

#include "loopback_peers.h"
#include "test_certificates.h"

namespace qnb_test {

// Python's http.server serving `folder` over TLS with the given certificate.
class PythonHttpsServer : public PythonHttpServer {
public:
    PythonHttpsServer(const std::string& folder, const CertificateFiles& files)
        : PythonHttpServer(std::vector<std::string>{"python3", "-u", "-c", kScript, folder,
                                                    files.certificate, files.key}) {}

private:
    static constexpr const char* kScript = R"(
import functools, http.server, ssl, sys
folder, certificate, key = sys.argv[1:4]
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(certificate, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print("Serving HTTPS on 127.0.0.1 port %d" % server.server_address[1], flush=True)
server.serve_forever()
)";
};

// How the scripted server's side of the handshake goes.
enum class HandshakeEnd {
    kComplete,    // a real TLS handshake
    kSilent,      // reads the client's hello, then says nothing until the client leaves
    kClose,       // reads the client's hello, then closes the connection
    kPlainReply,  // reads the client's hello, answers `plain_reply` in the clear and closes
};

struct TlsScript {
    HandshakeEnd handshake = HandshakeEnd::kComplete;
    std::string plain_reply;
    std::vector<std::string> pieces;  // after the request, each in its own TLS write
    int pause_ms = 1;                 // between pieces
    std::string body_file;            // then this file's bytes, streamed
    bool stay_silent = false;         // after the request, send nothing until the client leaves
    bool close_notify = true;         // end with the TLS close notice, else just close
    bool reset_at_end = false;        // abort the connection (RST) at the end
    int highest_version = 0;          // e.g. TLS1_1_VERSION; 0: what OpenSSL offers (fixed at start)
};

// A TLS server of our own on 127.0.0.1 that serves every connection with the same script,
// one at a time, until it is destroyed.
class ScriptedTlsServer {
public:
    ScriptedTlsServer(const CertificateFiles& files, TlsScript script) : script_(std::move(script)) {
        context_ = SSL_CTX_new(TLS_server_method());
        if (context_ == nullptr ||
            SSL_CTX_use_certificate_chain_file(context_, files.certificate.c_str()) != 1 ||
            SSL_CTX_use_PrivateKey_file(context_, files.key.c_str(), SSL_FILETYPE_PEM) != 1) {
            return;
        }
        if (script_.highest_version != 0) {
            SSL_CTX_set_max_proto_version(context_, script_.highest_version);
            // Old versions need the lowest security level to be offered at all.
            if (script_.highest_version < TLS1_2_VERSION) {
                SSL_CTX_set_security_level(context_, 0);
                SSL_CTX_set_min_proto_version(context_, 0);
            }
        }
        listener_ = open_loopback_listener(port_);
        worker_ = std::thread([this] { serve(); });
    }
    ~ScriptedTlsServer() {
        stop_ = true;
        if (worker_.joinable()) worker_.join();
        if (listener_ >= 0) close(listener_);
        SSL_CTX_free(context_);
    }
    ScriptedTlsServer(const ScriptedTlsServer&) = delete;
    ScriptedTlsServer& operator=(const ScriptedTlsServer&) = delete;

    // The script for the connections that come after this call.
    void set_script(TlsScript script) {
        std::lock_guard<std::mutex> lock(mutex_);
        script_ = std::move(script);
    }
    int port() const { return port_; }  // 0 when the certificate could not be loaded
    int connections() const { return connections_; }
    // The request of the last connection that completed its handshake.
    std::string request() {
        std::lock_guard<std::mutex> lock(mutex_);
        return request_;
    }

private:
    static constexpr int kWaitStepMs = 10;

    bool stopping() const { return stop_ || Clock::now() > deadline_; }

    void serve() {
        // A client that has gone makes a write fail with EPIPE; the signal must not end the
        // test program, and only this thread may ignore it.
        sigset_t pipe_signal;
        sigemptyset(&pipe_signal);
        sigaddset(&pipe_signal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
        pollfd entry{listener_, POLLIN, 0};
        while (!stop_) {
            if (poll(&entry, 1, kWaitStepMs) <= 0) continue;
            int peer = accept(listener_, nullptr, nullptr);
            if (peer < 0) continue;
            ++connections_;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                current_ = script_;
            }
            deadline_ = Clock::now() + std::chrono::seconds(60);
            timeval step{0, kWaitStepMs * 1000};
            setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &step, sizeof step);
            setsockopt(peer, SOL_SOCKET, SO_SNDTIMEO, &step, sizeof step);
            int on = 1;
            setsockopt(peer, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            if (current_.handshake == HandshakeEnd::kComplete) {
                serve_tls(peer);
            } else {
                break_off_handshake(peer);
            }
            if (current_.reset_at_end) {
                linger abort_now{1, 0};
                setsockopt(peer, SOL_SOCKET, SO_LINGER, &abort_now, sizeof abort_now);
            }
            close(peer);
            ERR_clear_error();
        }
    }

    void break_off_handshake(int peer) {
        char hello[4096];
        ssize_t got = -1;
        while (!stopping() && (got = recv(peer, hello, sizeof hello, 0)) < 0) {}
        if (current_.handshake == HandshakeEnd::kSilent) {
            wait_until_client_leaves(peer);
        } else if (current_.handshake == HandshakeEnd::kPlainReply) {
            send(peer, current_.plain_reply.data(), current_.plain_reply.size(), MSG_NOSIGNAL);
        }
    }

    // Holds the connection without a word until the client closes it (or the server stops),
    // so the next connection is served.
    void wait_until_client_leaves(int peer) {
        char sink[4096];
        while (!stopping()) {
            ssize_t got = recv(peer, sink, sizeof sink, 0);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return;
        }
    }

    // Calls an SSL operation until it no longer asks to wait; its result, or -1 when stopped.
    template <typename Operation>
    int retry(SSL* session, Operation operation) {
        for (;;) {
            int result = operation();
            if (result > 0) return result;
            int error = SSL_get_error(session, result);
            if ((error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) || stopping()) return -1;
        }
    }

    bool write_all(SSL* session, const char* data, size_t size) {
        while (size > 0) {
            size_t chunk = std::min<size_t>(size, 16384);
            if (retry(session, [&] { return SSL_write(session, data, int(chunk)); }) <= 0) return false;
            data += chunk;
            size -= chunk;
        }
        return true;
    }

    void serve_tls(int peer) {
        SSL* session = SSL_new(context_);
        SSL_set_fd(session, peer);
        if (retry(session, [&] { return SSL_accept(session); }) <= 0) {
            SSL_free(session);
            return;
        }
        std::string request;
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos) {
            int got = retry(session, [&] { return SSL_read(session, buffer, sizeof buffer); });
            if (got <= 0) break;
            request.append(buffer, size_t(got));
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            request_ = request;
        }
        if (current_.stay_silent) {
            wait_until_client_leaves(peer);
            SSL_free(session);
            return;
        }
        bool sent = true;
        for (const std::string& piece : current_.pieces) {
            if (!(sent = write_all(session, piece.data(), piece.size()))) break;
            if (current_.pause_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(current_.pause_ms));
        }
        if (sent && !current_.body_file.empty()) {
            std::ifstream in(current_.body_file, std::ios::binary);
            std::vector<char> block(1 << 16);
            while (sent && in.read(block.data(), std::streamsize(block.size())).gcount() > 0) {
                sent = write_all(session, block.data(), size_t(in.gcount()));
            }
        }
        if (sent && current_.close_notify && !current_.reset_at_end) SSL_shutdown(session);
        SSL_free(session);
    }

    TlsScript script_;   // set by the test, under the lock
    TlsScript current_;  // the one the connection being served follows
    SSL_CTX* context_ = nullptr;
    int listener_ = -1;
    int port_ = 0;
    std::thread worker_;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    Clock::time_point deadline_ = Clock::now();
    std::mutex mutex_;
    std::string request_;
};

}  // namespace qnb_test
