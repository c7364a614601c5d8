// Real peers on the loopback interface for the networking tests: a file server of our own
// serving a folder over HTTP, a scripted HTTP server (bare line feeds, replies split into many
// packets, early closes and resets), and small helpers. Everything binds to 127.0.0.1 and
// every wait has a deadline, so a broken runtime fails a test instead of hanging it. The same
// peers run on every system: the socket calls they make are in raw_sockets.h.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "raw_sockets.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#endif

namespace qnb_test {

using Clock = std::chrono::steady_clock;

// How many files, sockets and other system objects the process holds open: its descriptors on
// Linux, its handles on Windows. Nothing when the system does not count them (Wine reports no
// handles at all), and the checks that compare counts are then skipped.
inline std::optional<int> open_descriptor_count() {
#ifdef _WIN32
    // Winsock's first start opens handles it keeps for the life of the process; started here
    // first, the runtime's starts and cleanups leave the count as they found it.
    start_raw_sockets();
    DWORD handles = 0;
    if (!GetProcessHandleCount(GetCurrentProcess(), &handles) || handles == 0) return std::nullopt;
    return int(handles);
#else
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
#endif
}

// The descriptor count when it was made; `unchanged()` says whether the process holds as many
// again, so a test can check that everything it opened was closed. Where the system does not
// count, the check passes and says once why it was skipped.
class DescriptorCount {
public:
    DescriptorCount() : before_(open_descriptor_count()) {}
    std::optional<int> before() const { return before_; }
    std::optional<int> now() const {
        if (!before_) {
            static bool told = false;
            if (!told) std::printf("[ skipped check ] this system does not count open handles\n");
            told = true;
        }
        return before_ ? open_descriptor_count() : std::nullopt;
    }

private:
    std::optional<int> before_;
};

// A port on 127.0.0.1 that nobody listens on right now.
inline int free_loopback_port(int type = SOCK_STREAM) {
    RawSocket handle = raw_open(type);
    raw_bind(handle, 0);
    int port = raw_local_port(handle);
    raw_close(handle);
    return port;
}

// A TCP listener on 127.0.0.1 and a port the system picks, which goes to `port`.
inline RawSocket open_loopback_listener(int& port) {
    RawSocket listener = raw_open(SOCK_STREAM);
    raw_bind(listener, 0);
    raw_listen(listener, 8);
    port = raw_local_port(listener);
    return listener;
}

// Calls `attempt` until it returns something other than `retry_value` or the deadline passes.
template <typename Fn>
auto retry_until(Fn attempt, decltype(attempt()) retry_value, int deadline_ms = 5000) {
    auto deadline = Clock::now() + std::chrono::milliseconds(deadline_ms);
    auto result = attempt();
    while (result == retry_value && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        result = attempt();
    }
    return result;
}

// A fresh folder under the temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        // A random name made afresh until one is free: create_directory says whether it was.
        std::random_device seed;
        std::mt19937 generator(seed());
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            std::filesystem::path candidate =
                std::filesystem::temp_directory_path() / ("qnb_net_" + std::to_string(generator()));
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error)) path_ = candidate.generic_string();
        }
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            found.push_back(entry.path().filename().string());
        }
        return found;
    }

private:
    std::string path_;
};

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

inline std::string random_bytes(size_t size, uint32_t seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = char(generator() & 0xFF);
    return bytes;
}

// What a plain file server answers to `request`: the header and a short body, or the header
// and the file to stream after it. Only names directly inside `folder` are served; anything
// else gets a 404 page.
struct FolderReply {
    std::string head;
    std::string body;
    std::string file;  // empty: the body is all
};

inline FolderReply folder_reply(const std::string& folder, const std::string& request) {
    FolderReply reply;
    std::string name;
    if (request.rfind("GET /", 0) == 0) {
        name = request.substr(5, request.find_first_of(" ?\r\n", 5) - 5);
    }
    std::error_code error;
    std::filesystem::path path = std::filesystem::path(folder) / name;
    bool plain_name = !name.empty() && name.find_first_of("/\\:") == std::string::npos && name != "." && name != "..";
    if (plain_name && std::filesystem::is_regular_file(path, error)) {
        reply.file = path.string();
        reply.head = "HTTP/1.0 200 OK\r\nServer: folder\r\nContent-Type: application/octet-stream\r\n"
                     "Content-Length: " + std::to_string(std::filesystem::file_size(path, error)) + "\r\n\r\n";
        return reply;
    }
    reply.body = "<html><body><h1>Error 404: file not found</h1></body></html>\n";
    reply.head = "HTTP/1.0 404 File not found\r\nServer: folder\r\nContent-Type: text/html\r\n"
                 "Content-Length: " + std::to_string(reply.body.size()) + "\r\n\r\n";
    return reply;
}

// Streams `path` in blocks through `write`; false when a write fails or the file cannot be read.
inline bool stream_file(const std::string& path, const std::function<bool(const char*, size_t)>& write) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<char> block(1 << 16);
    while (in.read(block.data(), std::streamsize(block.size())).gcount() > 0) {
        if (!write(block.data(), size_t(in.gcount()))) return false;
    }
    return true;
}

// A plain HTTP/1.0 file server on 127.0.0.1 and a port the system picks, serving `folder`:
// one connection at a time, each a request and the whole reply, until it is destroyed.
class FolderHttpServer {
public:
    explicit FolderHttpServer(std::string folder) : folder_(std::move(folder)) {
        listener_ = open_loopback_listener(port_);
        worker_ = std::thread([this] { serve(); });
    }
    ~FolderHttpServer() {
        stop_ = true;
        worker_.join();
        raw_close(listener_);
    }
    FolderHttpServer(const FolderHttpServer&) = delete;
    FolderHttpServer& operator=(const FolderHttpServer&) = delete;
    int port() const { return port_; }  // 0 when no listener could be opened

private:
    static constexpr int kWaitStepMs = 10;

    void serve() {
        while (!stop_) {
            if (!raw_wait_readable(listener_, kWaitStepMs)) continue;
            RawSocket peer = raw_accept(listener_);
            if (peer == kNoRawSocket) continue;
            raw_set_non_blocking(peer);
            serve_connection(peer);
            raw_close(peer);
        }
    }

    void serve_connection(RawSocket peer) {
        auto deadline = Clock::now() + std::chrono::seconds(60);
        auto stopping = [&] { return stop_ || Clock::now() > deadline; };
        std::string request;
        while (request.find("\r\n\r\n") == std::string::npos) {
            char buffer[1024];
            long got = raw_receive(peer, buffer, sizeof buffer);
            if (got == 0 || (got < 0 && (!raw_error_is_retry() || stopping()))) return;
            if (got > 0) {
                request.append(buffer, size_t(got));
            } else {
                raw_wait(peer, false, kWaitStepMs);
            }
        }
        auto write = [&](const char* data, size_t size) {
            while (size > 0) {
                long sent = raw_send(peer, data, size);
                if (sent < 0 && (!raw_error_is_retry() || stopping())) return false;
                if (sent > 0) {
                    data += sent;
                    size -= size_t(sent);
                } else {
                    raw_wait(peer, true, kWaitStepMs);
                }
            }
            return true;
        };
        FolderReply reply = folder_reply(folder_, request);
        if (write(reply.head.data(), reply.head.size()) && write(reply.body.data(), reply.body.size()) &&
            !reply.file.empty()) {
            stream_file(reply.file, write);
        }
    }

    std::string folder_;
    RawSocket listener_ = kNoRawSocket;
    int port_ = 0;
    std::thread worker_;
    std::atomic<bool> stop_{false};
};

// What the scripted server does after it has read the request.
struct ScriptedReply {
    std::vector<std::string> pieces;  // sent one by one, each as its own packet
    int pause_ms = 1;                 // between pieces
    bool reset_at_end = false;        // abort the connection (RST) instead of closing it
    bool stay_silent = false;         // send nothing, hold the connection until stopped
};

// A one-connection HTTP server of our own on 127.0.0.1: records the request, then plays the
// scripted reply.
class ScriptedHttpServer {
public:
    explicit ScriptedHttpServer(ScriptedReply reply) : reply_(std::move(reply)) {
        listener_ = open_loopback_listener(port_);
        worker_ = std::thread([this] { serve(); });
    }
    ~ScriptedHttpServer() {
        stop_ = true;
        worker_.join();
        raw_close(listener_);
    }
    int port() const { return port_; }
    int connections() const { return connections_; }
    // The request as received (complete once the reply has started).
    std::string request() {
        worker_done_wait();
        return request_;
    }

private:
    void worker_done_wait() {
        auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!request_done_ && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void serve() {
        auto deadline = Clock::now() + std::chrono::seconds(20);
        while (!stop_ && Clock::now() < deadline && !raw_wait_readable(listener_, 10)) {}
        if (stop_ || Clock::now() >= deadline) return;
        RawSocket peer = raw_accept(listener_);
        if (peer == kNoRawSocket) return;
        ++connections_;
        raw_send_at_once(peer);
        while (!stop_ && request_.find("\r\n\r\n") == std::string::npos && Clock::now() < deadline) {
            if (!raw_wait_readable(peer, 10)) continue;
            char buffer[512];
            long got = raw_receive(peer, buffer, sizeof buffer);
            if (got <= 0) break;
            request_.append(buffer, size_t(got));
        }
        request_done_ = true;
        if (reply_.stay_silent) {
            while (!stop_ && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        for (const std::string& piece : reply_.pieces) {
            if (raw_send(peer, piece.data(), piece.size()) < 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(reply_.pause_ms));
        }
        if (reply_.reset_at_end) raw_reset_on_close(peer);
        raw_close(peer);
    }

    ScriptedReply reply_;
    RawSocket listener_ = kNoRawSocket;
    int port_ = 0;
    std::thread worker_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> request_done_{false};
    std::atomic<int> connections_{0};
    std::string request_;
};

// Splits `text` into pieces of 1..`largest` bytes (a fixed pattern, so runs repeat exactly).
inline std::vector<std::string> split_into_pieces(const std::string& text, size_t largest) {
    std::vector<std::string> pieces;
    size_t size = 1;
    for (size_t at = 0; at < text.size(); at += size) {
        size = 1 + (at * 7 + 3) % largest;
        pieces.push_back(text.substr(at, size));
    }
    return pieces;
}

// Lifts the descriptor limit so the whole socket table can be open at once; false when the
// system's hard limit does not allow it. Windows has no such limit on sockets.
inline bool allow_descriptors(uint64_t wanted) {
#ifdef _WIN32
    (void)wanted;
    return true;
#else
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
    if (limit.rlim_cur >= wanted) return true;
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < wanted) return false;
    limit.rlim_cur = rlim_t(wanted);
    return setrlimit(RLIMIT_NOFILE, &limit) == 0;
#endif
}

}  // namespace qnb_test
