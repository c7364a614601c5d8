// TLS peers on the loopback interface for the HTTPS tests, benchmarks and fuzzing: a scripted
// TLS server of our own (OpenSSL) that can break off the handshake, send a reply in pieces, end
// with or without the TLS close notice, stream a large file, or serve a folder's files as the
// plain file server does. Every wait has a deadline.
#pragma once

// Winsock's header comes before anything that may bring in the older socket header.
#include "loopback_peers.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#ifndef _WIN32
#include <pthread.h>
#include <signal.h>
#endif

#include <cstring>
#include <fstream>
#include <mutex>

#include "test_certificates.h"

namespace qnb_test {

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
    std::string folder;               // when set: answer each request from this folder's files
};                                    // (see folder_reply) instead of the pieces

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
        raw_close(listener_);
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
#ifndef _WIN32
        // A client that has gone makes a write fail with EPIPE; the signal must not end the
        // test program, and only this thread may ignore it.
        sigset_t pipe_signal;
        sigemptyset(&pipe_signal);
        sigaddset(&pipe_signal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
#endif
        while (!stop_) {
            if (!raw_wait_readable(listener_, kWaitStepMs)) continue;
            RawSocket peer = raw_accept(listener_);
            if (peer == kNoRawSocket) continue;
            ++connections_;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                current_ = script_;
            }
            deadline_ = Clock::now() + std::chrono::seconds(60);
            raw_set_non_blocking(peer);
            raw_send_at_once(peer);
            if (current_.handshake == HandshakeEnd::kComplete) {
                serve_tls(peer);
            } else {
                break_off_handshake(peer);
            }
            if (current_.reset_at_end) raw_reset_on_close(peer);
            raw_close(peer);
            ERR_clear_error();
        }
    }

    void break_off_handshake(RawSocket peer) {
        char hello[4096];
        while (!stopping() && raw_receive(peer, hello, sizeof hello) < 0 && raw_error_is_retry()) {
            raw_wait(peer, false, kWaitStepMs);
        }
        if (current_.handshake == HandshakeEnd::kSilent) {
            wait_until_client_leaves(peer);
        } else if (current_.handshake == HandshakeEnd::kPlainReply) {
            raw_send(peer, current_.plain_reply.data(), current_.plain_reply.size());
        }
    }

    // Holds the connection without a word until the client closes it (or the server stops),
    // so the next connection is served.
    void wait_until_client_leaves(RawSocket peer) {
        char sink[4096];
        while (!stopping()) {
            long got = raw_receive(peer, sink, sizeof sink);
            if (got == 0 || (got < 0 && !raw_error_is_retry())) return;
            if (got < 0) raw_wait(peer, false, kWaitStepMs);
        }
    }

    // Calls an SSL operation until it no longer asks to wait, waiting for the socket between
    // tries; its result, or -1 when stopped.
    template <typename Operation>
    int retry(SSL* session, Operation operation) {
        for (;;) {
            int result = operation();
            if (result > 0) return result;
            int error = SSL_get_error(session, result);
            if ((error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) || stopping()) return -1;
            raw_wait(RawSocket(SSL_get_fd(session)), error == SSL_ERROR_WANT_WRITE, kWaitStepMs);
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

    void serve_tls(RawSocket peer) {
        SSL* session = SSL_new(context_);
        SSL_set_fd(session, int(peer));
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
        if (!current_.folder.empty()) {
            FolderReply reply = folder_reply(current_.folder, request);
            current_.pieces = {reply.head + reply.body};
            current_.body_file = reply.file;
        }
        bool sent = true;
        for (const std::string& piece : current_.pieces) {
            if (!(sent = write_all(session, piece.data(), piece.size()))) break;
            if (current_.pause_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(current_.pause_ms));
        }
        if (sent && !current_.body_file.empty()) {
            sent = stream_file(current_.body_file,
                               [&](const char* data, size_t size) { return write_all(session, data, size); });
        }
        if (sent && current_.close_notify && !current_.reset_at_end) {
            retry(session, [&] { return SSL_shutdown(session); });
        }
        SSL_free(session);
    }

    TlsScript script_;   // set by the test, under the lock
    TlsScript current_;  // the one the connection being served follows
    SSL_CTX* context_ = nullptr;
    RawSocket listener_ = kNoRawSocket;
    int port_ = 0;
    std::thread worker_;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    Clock::time_point deadline_ = Clock::now();
    std::mutex mutex_;
    std::string request_;
};

// The plain file server's TLS twin: serves `folder` with the given certificate, one connection
// at a time, until it is destroyed.
class FolderHttpsServer : public ScriptedTlsServer {
public:
    FolderHttpsServer(const std::string& folder, const CertificateFiles& files)
        : ScriptedTlsServer(files, folder_script(folder)) {}

private:
    static TlsScript folder_script(const std::string& folder) {
        TlsScript script;
        script.folder = folder;
        return script;
    }
};

}  // namespace qnb_test
