// The HTTP download fed as a peer would: a loopback server answers every request with the
// input (after its first byte), written in chunks of a size the first byte chooses, then closes.
// A completed download must hold exactly the reply's body (cut to the text limit for text).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>

#include "runtime/net/http_download.h"
#include "runtime/net/http_reply_scanner.h"

namespace {

// One connection at a time: the test sets the reply, the server thread serves it once.
class ReplyServer {
public:
    ReplyServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(listener_, 8) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            std::perror("loopback server");
            std::abort();
        }
        port_ = ntohs(address.sin_port);
        std::thread([this] { serve(); }).detach();
    }
    int port() const { return port_; }

    void set_reply(std::string reply, size_t step) {
        std::lock_guard<std::mutex> lock(mutex_);
        reply_ = std::move(reply);
        step_ = step;
    }

private:
    void serve() {
        for (;;) {
            int peer = accept(listener_, nullptr, nullptr);
            if (peer < 0) continue;
            std::string reply;
            size_t step;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                reply = reply_;
                step = step_;
            }
            read_request(peer);
            for (size_t at = 0; at < reply.size(); at += step) {
                size_t n = std::min(step, reply.size() - at);
                if (send(peer, reply.data() + at, n, MSG_NOSIGNAL) != ssize_t(n)) break;
            }
            shutdown(peer, SHUT_WR);
            // Wait for the client to close its end, then drop the connection without a
            // TIME_WAIT entry so long runs do not use up loopback ports.
            char sink[4096];
            pollfd waiting{peer, POLLIN, 0};
            while (poll(&waiting, 1, 5000) > 0 && recv(peer, sink, sizeof sink, 0) > 0) {
            }
            linger abort_close{1, 0};
            setsockopt(peer, SOL_SOCKET, SO_LINGER, &abort_close, sizeof abort_close);
            close(peer);
        }
    }

    static void read_request(int peer) {
        std::string request;
        char buffer[1024];
        pollfd waiting{peer, POLLIN, 0};
        while (request.find("\r\n\r\n") == std::string::npos && poll(&waiting, 1, 5000) > 0) {
            ssize_t got = recv(peer, buffer, sizeof buffer, 0);
            if (got <= 0) return;
            request.append(buffer, size_t(got));
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::string reply_;
    size_t step_ = 1;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ReplyServer server;
    static const std::string target = "/tmp/qnb_fuzz_download_" + std::to_string(getpid()) + ".bin";
    if (size == 0) return 0;
    bool to_file = (data[0] & 0x80) != 0;
    size_t step = 1 + size_t(data[0] & 0x7F) * 16;
    std::string reply(reinterpret_cast<const char*>(data) + 1, size - 1);
    server.set_reply(reply, step);

    qnb::HttpReplyScanner scanner;
    std::string body = reply.substr(scanner.feed(reply));
    if (to_file) {
        std::remove(target.c_str());
        if (qnb::http_get_to_file("127.0.0.1", "/f", server.port(), qnb::RtString(target), 5000) == 1) {
            std::ifstream in(target, std::ios::binary);
            std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (written != body) std::abort();
        }
        std::remove(target.c_str());
    } else {
        const int32_t limit = 100;
        qnb::RtString text = qnb::http_get_to_text("127.0.0.1", "/t", server.port(), limit, 5000);
        if (!text.empty() && text.view() != std::string_view(body).substr(0, limit)) std::abort();
    }
    return 0;
}
