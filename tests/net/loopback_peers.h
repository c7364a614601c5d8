// Real peers on the loopback interface for the networking tests: a Python HTTP server serving
// a folder, a scripted HTTP server of our own (bare line feeds, replies split into many
// packets, early closes and resets), and small helpers. Everything binds to 127.0.0.1 and
// every wait has a deadline, so a broken runtime fails a test instead of hanging it.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace qnb_test {

using Clock = std::chrono::steady_clock;
constexpr uint32_t kLoopback = 0x7F000001u;

inline int open_descriptor_count() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// A port on 127.0.0.1 that nobody listens on right now.
inline int free_loopback_port(int type = SOCK_STREAM) {
    int handle = socket(AF_INET, type, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(kLoopback);
    bind(handle, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(handle, reinterpret_cast<sockaddr*>(&address), &size);
    close(handle);
    return ntohs(address.sin_port);
}

// A TCP listener on 127.0.0.1 and a port the system picks, which goes to `port`.
inline int open_loopback_listener(int& port) {
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(kLoopback);
    bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener, 8);
    socklen_t size = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    port = ntohs(address.sin_port);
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
        std::string pattern = (std::filesystem::temp_directory_path() / "qnb_net_XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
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

// Python's http.server on 127.0.0.1 and a port it picks itself, serving `folder`.
class PythonHttpServer {
public:
    explicit PythonHttpServer(const std::string& folder)
        : PythonHttpServer(std::vector<std::string>{"python3", "-u", "-m", "http.server", "0", "--bind",
                                                    "127.0.0.1", "--directory", folder}) {}
    // Any python3 server whose first line of output names its port as " port N".
    explicit PythonHttpServer(std::vector<std::string> args) {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        // "Serving HTTP on 127.0.0.1 port N (...) ...": wait for that line, at most 15 s. The
        // pipe stays open while the server runs: a server whose output is cut dies.
        output_ = out[0];
        std::string line;
        auto deadline = Clock::now() + std::chrono::seconds(15);
        pollfd entry{output_, POLLIN, 0};
        while (pid_ > 0 && Clock::now() < deadline && line.find('\n') == std::string::npos) {
            if (poll(&entry, 1, 100) <= 0) continue;
            char byte;
            if (read(output_, &byte, 1) != 1) break;
            line += byte;
        }
        size_t at = line.find(" port ");
        if (at != std::string::npos) port_ = std::atoi(line.c_str() + at + 6);
    }
    ~PythonHttpServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0) close(output_);
    }
    int port() const { return port_; }  // 0 when the server did not come up

private:
    pid_t pid_ = -1;
    int port_ = 0;
    int output_ = -1;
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
        close(listener_);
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
        pollfd entry{listener_, POLLIN, 0};
        auto deadline = Clock::now() + std::chrono::seconds(20);
        while (!stop_ && Clock::now() < deadline && poll(&entry, 1, 10) <= 0) {}
        if (stop_ || Clock::now() >= deadline) return;
        int peer = accept(listener_, nullptr, nullptr);
        if (peer < 0) return;
        ++connections_;
        int on = 1;
        setsockopt(peer, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        pollfd reading{peer, POLLIN, 0};
        while (!stop_ && request_.find("\r\n\r\n") == std::string::npos && Clock::now() < deadline) {
            if (poll(&reading, 1, 10) <= 0) continue;
            char buffer[512];
            ssize_t got = recv(peer, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            request_.append(buffer, size_t(got));
        }
        request_done_ = true;
        if (reply_.stay_silent) {
            while (!stop_ && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        for (const std::string& piece : reply_.pieces) {
            if (send(peer, piece.data(), piece.size(), MSG_NOSIGNAL) < 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(reply_.pause_ms));
        }
        if (reply_.reset_at_end) {
            linger abort_now{1, 0};
            setsockopt(peer, SOL_SOCKET, SO_LINGER, &abort_now, sizeof abort_now);
        }
        close(peer);
    }

    ScriptedReply reply_;
    int listener_ = -1;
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
// system's hard limit does not allow it.
inline bool allow_descriptors(rlim_t wanted) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
    if (limit.rlim_cur >= wanted) return true;
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < wanted) return false;
    limit.rlim_cur = wanted;
    return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

}  // namespace qnb_test
