// End-to-end harness for the music disk: each session makes a folder with a copy of the real
// musicdisk program and a freshly generated test album beside it, starts a private Xvfb
// display, runs the disk on it with SDL's disk audio driver (so the samples it plays can be
// inspected), sends real key presses with xdotool and reads the window back through Xlib.
// A session can run the Windows build of the disk (musicdisk.exe) through Wine instead, in a
// Wine prefix of its own.
// Header-only, because only *_test.cpp files are built into the test program.
#pragma once

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/album_texts.h"
#include "tools/mediagen/test_album.h"
#include "support/temp_folder.h"

extern char** environ;

namespace disk_test {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

inline void pause_for(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

struct Rgb {
    int r = 0, g = 0, b = 0;
};

inline Rgb rgb_of(uint32_t colour) {
    return {int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)};
}

inline bool near(Rgb a, Rgb b, int tolerance = 12) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::string describe(Rgb c) {
    char text[32];
    std::snprintf(text, sizeof text, "(%d,%d,%d)", c.r, c.g, c.b);
    return text;
}

// A window's pixels, read once.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    bool valid() const { return width > 0 && height > 0; }
    Rgb at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return {-1000, -1000, -1000};
        return pixels[size_t(y) * size_t(width) + size_t(x)];
    }
    bool bright(int x, int y) const {
        Rgb c = at(x, y);
        return c.r > 200 && c.g > 200 && c.b > 200;
    }
};

// Xlib loaded at run time: the test program is linked only with the runtime and GoogleTest.
class XlibReader {
public:
    XlibReader() {
        lib_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!lib_) return;
        open_ = reinterpret_cast<decltype(open_)>(dlsym(lib_, "XOpenDisplay"));
        close_ = reinterpret_cast<decltype(close_)>(dlsym(lib_, "XCloseDisplay"));
        get_image_ = reinterpret_cast<decltype(get_image_)>(dlsym(lib_, "XGetImage"));
        attributes_ = reinterpret_cast<decltype(attributes_)>(dlsym(lib_, "XGetWindowAttributes"));
        sync_ = reinterpret_cast<decltype(sync_)>(dlsym(lib_, "XSync"));
        set_handler_ = reinterpret_cast<decltype(set_handler_)>(dlsym(lib_, "XSetErrorHandler"));
    }
    ~XlibReader() {
        disconnect();
        if (lib_) dlclose(lib_);
    }
    // Before the display goes away: Xlib ends the process when a connection breaks under it.
    void disconnect() {
        if (display_ && close_) close_(display_);
        display_ = nullptr;
    }
    XlibReader(const XlibReader&) = delete;
    XlibReader& operator=(const XlibReader&) = delete;

    bool connect(const std::string& display_name) {
        if (!open_ || !close_ || !get_image_ || !attributes_ || !sync_ || !set_handler_) return false;
        // A window that goes away between lookup and read must not end the test program.
        set_handler_([](Display*, XErrorEvent*) { return 0; });
        display_ = open_(display_name.c_str());
        return display_ != nullptr;
    }

    bool window_size(unsigned long window, int& width, int& height) {
        XWindowAttributes a{};
        if (!display_ || !attributes_(display_, window, &a)) return false;
        width = a.width;
        height = a.height;
        return true;
    }

    Screenshot grab(unsigned long window) {
        Screenshot shot;
        int width = 0, height = 0;
        if (!window_size(window, width, height) || width <= 0 || height <= 0) return shot;
        XImage* image = get_image_(display_, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
        sync_(display_, False);
        if (!image) return shot;
        shot.width = width;
        shot.height = height;
        shot.pixels.resize(size_t(width) * size_t(height));
        const int rs = shift_of(image->red_mask), gs = shift_of(image->green_mask), bs = shift_of(image->blue_mask);
        // 32-bit pixels in the machine's byte order are read straight from the buffer; any
        // other layout goes through Xlib's pixel accessor.
        const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
        for (int y = 0; y < height; ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(image->data + size_t(y) * size_t(image->bytes_per_line));
            for (int x = 0; x < width; ++x) {
                const unsigned long p = direct ? row[x] : image->f.get_pixel(image, x, y);
                shot.pixels[size_t(y) * size_t(width) + size_t(x)] = {int((p & image->red_mask) >> rs),
                                                                      int((p & image->green_mask) >> gs),
                                                                      int((p & image->blue_mask) >> bs)};
            }
        }
        image->f.destroy_image(image);
        return shot;
    }

private:
    static int shift_of(unsigned long mask) {
        int shift = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        return shift;
    }

    void* lib_ = nullptr;
    Display* display_ = nullptr;
    Display* (*open_)(const char*) = nullptr;
    int (*close_)(Display*) = nullptr;
    XImage* (*get_image_)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int) = nullptr;
    Status (*attributes_)(Display*, Window, XWindowAttributes*) = nullptr;
    int (*sync_)(Display*, Bool) = nullptr;
    XErrorHandler (*set_handler_)(XErrorHandler) = nullptr;
};

// Runs a program and waits for it; returns its exit status (or -1). Output goes to `out`.
inline int run_command(const std::vector<std::string>& args, const std::vector<std::string>& extra_env,
                       std::string* out = nullptr) {
    std::string output_path = (fs::temp_directory_path() / ("qnb-app-cmd-" + std::to_string(getpid()))).string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // The extra entries replace inherited ones of the same name (a DISPLAY from the caller,
    // for one: the first entry is the one programs see).
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const std::string& extra : extra_env) {
            replaced |= entry.compare(0, extra.find('=') + 1, extra, 0, extra.find('=') + 1) == 0;
        }
        if (!replaced) env.push_back(entry);
    }
    for (const std::string& e : extra_env) env.push_back(e);
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    int status = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        waitpid(pid, &status, 0);
        status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    if (out) {
        std::ifstream file(output_path);
        std::stringstream text;
        text << file.rdbuf();
        *out = text.str();
    }
    std::remove(output_path.c_str());
    return status;
}

inline std::string read_file(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// The glyph cells of the generated font, read from its BMP (24-bit, bottom-up), so the tests
// can tell whether the expected text stands at the expected place.
class FontMask {
public:
    bool load(const fs::path& bmp) {
        const std::string d = read_file(bmp);
        if (d.size() < 54 || d[0] != 'B' || d[1] != 'M') return false;
        auto u32 = [&](size_t at) {
            return uint32_t(uint8_t(d[at])) | uint32_t(uint8_t(d[at + 1])) << 8 | uint32_t(uint8_t(d[at + 2])) << 16 |
                   uint32_t(uint8_t(d[at + 3])) << 24;
        };
        const uint32_t offset = u32(10);
        width_ = int(int32_t(u32(18)));
        height_ = int(int32_t(u32(22)));
        if (width_ != 192 || height_ != 256) return false;
        const size_t stride = size_t((width_ * 3 + 3) / 4 * 4);
        if (d.size() < offset + stride * size_t(height_)) return false;
        ink_.assign(size_t(width_ * height_), false);
        for (int y = 0; y < height_; ++y) {
            const size_t row = offset + size_t(height_ - 1 - y) * stride;
            for (int x = 0; x < width_; ++x) ink_[size_t(y * width_ + x)] = uint8_t(d[row + size_t(x) * 3]) > 128;
        }
        return true;
    }
    // Whether pixel (cx, cy) of the glyph cell of `code` is ink.
    bool ink(uint8_t code, int cx, int cy) const {
        const int x = (code % 16) * 12 + cx, y = (code / 16) * 16 + cy;
        return ink_[size_t(y * width_ + x)];
    }
    // Share (0..1) of the text's ink pixels that are bright on the screen, text drawn at (x, y).
    double match(const Screenshot& shot, const std::string& text, int x, int y) const {
        int total = 0, lit = 0;
        for (size_t n = 0; n < text.size(); ++n) {
            for (int cy = 0; cy < 16; ++cy) {
                for (int cx = 0; cx < 12; ++cx) {
                    if (!ink(uint8_t(text[n]), cx, cy)) continue;
                    ++total;
                    if (shot.bright(x + int(n) * 12 + cx, y + cy)) ++lit;
                }
            }
        }
        return total ? double(lit) / total : 0.0;
    }
    // Share of the cell pixels that are NOT ink in the text but are bright on the screen:
    // catches a different text drawn at the same place.
    double stray(const Screenshot& shot, const std::string& text, int x, int y) const {
        int total = 0, lit = 0;
        for (size_t n = 0; n < text.size(); ++n) {
            for (int cy = 0; cy < 12; ++cy) {
                for (int cx = 0; cx < 12; ++cx) {
                    if (ink(uint8_t(text[n]), cx, cy)) continue;
                    ++total;
                    if (shot.bright(x + int(n) * 12 + cx, y + cy)) ++lit;
                }
            }
        }
        return total ? double(lit) / total : 1.0;
    }

private:
    int width_ = 0, height_ = 0;
    std::vector<bool> ink_;
};

// A Unix path as a Windows program under Wine names it (Wine's Z: drive is the Unix root).
inline std::string wine_path(const fs::path& path) {
    std::string text = "Z:" + path.string();
    for (char& c : text) {
        if (c == '/') c = '\\';
    }
    return text;
}

struct SessionOptions {
    double track_seconds = 6.0;
    std::vector<std::string> remove_media;  // files deleted from the album before the start
    std::vector<std::string> environment;   // extra NAME=value entries for the disk
    std::string windows_program;            // musicdisk.exe to run under Wine; empty: the Linux disk
};

class DiskSession {
public:
    explicit DiskSession(const SessionOptions& options = {}) : options_(options) {}
    ~DiskSession() { stop(); }
    DiskSession(const DiskSession&) = delete;
    DiskSession& operator=(const DiskSession&) = delete;

    // Prepares the folder and the display and starts the disk. Fails the test on any error.
    void start() {
        dir_ = qnb::test::make_temp_folder("qnb-disk-");
        ASSERT_FALSE(dir_.empty());
        const bool windows = under_wine();
        const fs::path program =
            windows ? fs::path(options_.windows_program) : fs::path(QNB_BINARY_DIR) / "app" / "musicdisk";
        // The album is the same bytes whichever system generates it.
        const fs::path generator = fs::path(QNB_BINARY_DIR) / "tools" / "mediagen" / "mediagen";
        ASSERT_TRUE(fs::exists(program)) << program;
        ASSERT_TRUE(fs::exists(generator)) << generator;
        std::error_code error;
        fs::create_hard_link(program, dir_ / program_name(), error);
        if (error) fs::copy_file(program, dir_ / program_name(), error);
        ASSERT_FALSE(error) << error.message();
        std::string output;
        ASSERT_EQ(run_command({generator.string(), (dir_ / "Media").string(), "--test",
                               std::to_string(options_.track_seconds)},
                              {}, &output),
                  0)
            << output;
        for (const std::string& name : options_.remove_media) fs::remove(dir_ / "Media" / name);
        ASSERT_TRUE(font_.load(dir_ / "Media" / "smalfont2.bmp"));
        ASSERT_NO_FATAL_FAILURE(start_display());
        if (windows) {
            ASSERT_NO_FATAL_FAILURE(make_wine_prefix());
        }
        ASSERT_NO_FATAL_FAILURE(launch());
    }

    bool under_wine() const { return !options_.windows_program.empty(); }

    // Waits until the disk's window exists and can be read.
    void wait_for_window(double timeout = 20.0) {
        const auto start = Clock::now();
        while (seconds_since(start) < timeout) {
            if (find_window() && grab().valid()) return;
            ASSERT_TRUE(running()) << "the disk ended early; output:\n" << output();
            pause_for(0.05);
        }
        FAIL() << "no window appeared; output:\n" << output();
    }

    // Re-reads the window id (the window may be re-created by a screen switch).
    bool find_window() {
        std::string out;
        if (run_command({"xdotool", "search", "--pid", std::to_string(pid_)}, display_env(), &out) != 0) return false;
        std::vector<std::string> ids = lines_of(out);
        // The last window listed is the one most recently created.
        for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
            char* end = nullptr;
            unsigned long id = std::strtoul(it->c_str(), &end, 10);
            if (end != it->c_str() && id != 0) {
                int w = 0, h = 0;
                if (xlib_.window_size(id, w, h) && w > 1 && h > 1) {
                    window_ = id;
                    return true;
                }
            }
        }
        return false;
    }

    Screenshot grab() { return window_ ? xlib_.grab(window_) : Screenshot{}; }

    bool window_size(int& width, int& height) {
        find_window();
        return window_ && xlib_.window_size(window_, width, height);
    }

    // Polls screenshots until the predicate holds; the last screenshot is kept for messages.
    bool wait_until(const std::function<bool(const Screenshot&)>& predicate, double timeout) {
        const auto start = Clock::now();
        while (seconds_since(start) < timeout) {
            last_ = grab();
            if (last_.valid() && predicate(last_)) return true;
            if (!running()) return false;
            // Not faster: each look copies the whole window, and the disk needs the CPU too.
            pause_for(0.08);
        }
        return false;
    }

    // Holds a key for `hold` seconds (xdotool key names: Return, Tab, space, Left, Right, f ...).
    void press(const std::string& key, double hold = 0.008) {
        focus();
        run_command({"xdotool", "keydown", key}, display_env());
        pause_for(hold);
        run_command({"xdotool", "keyup", key}, display_env());
    }
    void key_down(const std::string& key) {
        focus();
        run_command({"xdotool", "keydown", key}, display_env());
    }
    void key_up(const std::string& key) { run_command({"xdotool", "keyup", key}, display_env()); }
    // Types characters (they reach the disk's typed-character queue).
    void type(const std::string& text) {
        focus();
        run_command({"xdotool", "type", "--delay", "30", text}, display_env());
    }

    // The disk reads held keys once per frame, so a short press can fall between two frames.
    // Presses the key briefly until the screen shows its effect. A press shorter than a frame
    // never acts twice, but a slow frame can show its effect late, so each press gets time
    // enough before the next one.
    // A press seen on two frames (after a late frame the next one follows at once) may show
    // its effect for a single frame only, so the effect must still hold a moment later.
    bool tap_until(const std::string& key, const std::function<bool(const Screenshot&)>& effect, int attempts = 6) {
        for (int n = 0; n < attempts; ++n) {
            press(key);
            if (!wait_until(effect, kTapSettle)) continue;
            pause_for(0.3);
            last_ = grab();
            if (last_.valid() && effect(last_)) return true;
        }
        return false;
    }
    static constexpr double kTapSettle = 1.5;

    bool running() {
        if (pid_ <= 0) return false;
        int status = 0;
        pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            pid_ = -1;
            return false;
        }
        return true;
    }

    // Waits for the disk to end; returns its exit code, or -1 on a timeout.
    int wait_for_exit(double timeout) {
        const auto start = Clock::now();
        while (seconds_since(start) < timeout) {
            if (!running()) return exit_code_;
            pause_for(0.02);
        }
        return -1;
    }

    // The most recent audio the disk produced: true when the last `seconds` are all silence.
    // SDL's disk driver writes the mixed output to a file in real time.
    bool audio_silent(double seconds = 0.15) {
        std::ifstream file(audio_path(), std::ios::binary | std::ios::ate);
        if (!file) return true;
        const std::streamoff size = file.tellg();
        const std::streamoff want = std::streamoff(seconds * 48000 * 4);
        if (size < want) return true;
        std::vector<char> tail(static_cast<size_t>(want));
        file.seekg(size - want);
        file.read(tail.data(), want);
        for (char c : tail) {
            if (c != 0) return false;
        }
        return true;
    }

    // Seconds of audio the disk has produced so far. The disk driver runs slower than the wall
    // clock on a loaded machine, so playing times are measured on this clock. The runtime's
    // mixer plays 44.1 kHz 16-bit stereo.
    double audio_seconds() {
        std::error_code error;
        const auto size = fs::file_size(audio_path(), error);
        return error ? 0.0 : double(size) / (44100.0 * 4.0);
    }

    bool wait_audio(bool silent, double timeout) {
        const auto start = Clock::now();
        while (seconds_since(start) < timeout) {
            if (audio_silent() == silent) return true;
            pause_for(0.05);
        }
        return false;
    }

    // The log, in the temp folder the disk's system gives it: TMPDIR on Linux, the user's Temp
    // folder of the Wine prefix on Windows.
    std::string log() { return read_file(log_path()); }
    fs::path log_path() const {
        return under_wine() ? wine_temp_folder_ / "ErrorLog.txt" : dir_ / "tmp" / "ErrorLog.txt";
    }
    std::string output() { return read_file(dir_ / "output.txt"); }
    const FontMask& font() const { return font_; }
    const Screenshot& last() const { return last_; }
    const fs::path& dir() const { return dir_; }

    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        if (!wine_prefix_.empty()) {
            run_command({"wineserver", "-k"}, wine_env());
            wine_prefix_.clear();
        }
        xlib_.disconnect();
        if (xvfb_pid_ > 0) {
            kill(xvfb_pid_, SIGTERM);
            waitpid(xvfb_pid_, nullptr, 0);
            xvfb_pid_ = -1;
        }
        if (!dir_.empty() && ::testing::Test::HasFailure() && last_.valid()) {
            // Kept with the session's folder for a look at what the window last showed.
            std::ofstream ppm(dir_ / "last-screenshot.ppm", std::ios::binary);
            ppm << "P6\n" << last_.width << " " << last_.height << "\n255\n";
            for (const Rgb& c : last_.pixels) ppm << char(c.r) << char(c.g) << char(c.b);
            std::fprintf(stderr, "session folder kept: %s\n", dir_.c_str());
        }
        if (!dir_.empty() && !::testing::Test::HasFailure()) {
            std::error_code error;
            fs::remove_all(dir_, error);
        }
    }

private:
    std::vector<std::string> display_env() const { return {"DISPLAY=" + display_name_}; }
    const char* program_name() const { return under_wine() ? "musicdisk.exe" : "musicdisk"; }
    std::vector<std::string> wine_env() const {
        return {"WINEPREFIX=" + wine_prefix_.string(), "WINEDEBUG=-all", "WINEDLLOVERRIDES=mscoree,mshtml=",
                "DISPLAY=" + display_name_};
    }

    // A Wine prefix of the session's own, made before the disk starts so that its first start
    // is not timed with the prefix's set-up.
    void make_wine_prefix() {
        wine_prefix_ = dir_ / "wine";
        fs::create_directories(wine_prefix_);
        std::string output;
        ASSERT_EQ(run_command({"wineboot", "-i"}, wine_env(), &output), 0) << output;
        // Wine's temp folder for the user: C:\users\NAME\Temp.
        ASSERT_EQ(run_command({"wine", "cmd", "/c", "echo %TEMP%"}, wine_env(), &output), 0) << output;
        std::string temp = lines_of(output).empty() ? "" : lines_of(output).back();
        while (!temp.empty() && (temp.back() == '\r' || temp.back() == ' ')) temp.pop_back();
        ASSERT_GT(temp.size(), 3u) << output;
        std::string relative = temp.substr(3);
        for (char& c : relative) {
            if (c == '\\') c = '/';
        }
        wine_temp_folder_ = wine_prefix_ / "drive_c" / relative;
        ASSERT_TRUE(fs::is_directory(wine_temp_folder_)) << wine_temp_folder_;
    }
    std::string audio_path() const { return (dir_ / "audio.raw").string(); }

    void focus() {
        find_window();
        run_command({"xdotool", "windowfocus", "--sync", std::to_string(window_)}, display_env());
    }

    // A display of our own, so sessions running side by side never share windows or focus.
    void start_display() {
        for (int attempt = 0; attempt < 40; ++attempt) {
            const int number = 200 + int((getpid() * 7 + attempt * 13) % 600);
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
                fs::exists("/tmp/.X" + std::to_string(number) + "-lock")) {
                continue;
            }
            const std::string name = ":" + std::to_string(number);
            std::vector<std::string> args = {"Xvfb", name, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
            pid_t pid = 0;
            const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
            posix_spawn_file_actions_destroy(&actions);
            ASSERT_EQ(spawned, 0) << "Xvfb cannot be started";
            xvfb_pid_ = pid;
            const auto start = Clock::now();
            while (seconds_since(start) < 10.0) {
                if (fs::exists("/tmp/.X11-unix/X" + std::to_string(number)) && xlib_.connect(name)) {
                    display_name_ = name;
                    return;
                }
                int status = 0;
                if (waitpid(pid, &status, WNOHANG) == pid) break;  // display taken meanwhile
                pause_for(0.05);
            }
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            xvfb_pid_ = -1;
        }
        FAIL() << "no Xvfb display could be started";
    }

    void launch() {
        fs::create_directories(dir_ / "tmp");
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            // Wine keeps its server's socket under TMPDIR: the disk must find the server that
            // set the prefix up, so under Wine TMPDIR stays as it is.
            if (entry.rfind("DISPLAY=", 0) == 0 || (!under_wine() && entry.rfind("TMPDIR=", 0) == 0) ||
                entry.rfind("SDL_AUDIODRIVER=", 0) == 0) {
                continue;
            }
            env.push_back(entry);
        }
        env.push_back("DISPLAY=" + display_name_);
        if (!under_wine()) env.push_back("TMPDIR=" + (dir_ / "tmp").string() + "/");
        env.push_back("SDL_AUDIODRIVER=disk");
        env.push_back("SDL_DISKAUDIOFILE=" + (under_wine() ? wine_path(audio_path()) : audio_path()));
        env.push_back("QUENBIT_NO_MESSAGE_BOX=1");
        if (under_wine()) {
            for (const std::string& entry : wine_env()) {
                if (entry.rfind("DISPLAY=", 0) != 0) env.push_back(entry);
            }
        }
        for (const std::string& entry : options_.environment) env.push_back(entry);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string program = (dir_ / program_name()).string();
        std::string wine = "wine";
        std::vector<char*> argv = {const_cast<char*>(program.c_str()), nullptr};
        if (under_wine()) argv.insert(argv.begin(), wine.data());
        const std::string output_path = (dir_ / "output.txt").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        // Started from another folder: the disk must find its media beside itself.
        const int spawned = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_EQ(spawned, 0);
    }

    SessionOptions options_;
    fs::path dir_;
    pid_t pid_ = -1;
    pid_t xvfb_pid_ = -1;
    int exit_code_ = -1;
    std::string display_name_;
    fs::path wine_prefix_;
    fs::path wine_temp_folder_;
    unsigned long window_ = 0;
    XlibReader xlib_;
    FontMask font_;
    Screenshot last_;
};

// Screen predicates shared by the tests. Sample points avoid the boxes and texts.
inline Rgb track_colour(int k) { return rgb_of(mediagen::test_album::kTrackColour[k]); }

inline bool shows_colour(const Screenshot& s, Rgb colour) {
    return near(s.at(600, 450), colour) && near(s.at(100, 550), colour) && near(s.at(780, 580), colour);
}

// The track screen of track k: its picture, the two boxes darkening it, and its three texts.
inline bool shows_track(const Screenshot& s, const FontMask& font, int k) {
    if (!shows_colour(s, track_colour(k))) return false;
    const std::string artist = std::string("Artist: ") + qnb::disk::kAlbum[k].artist;
    const std::string title = std::string("Title: ") + qnb::disk::kAlbum[k].title;
    const std::string number = "#" + std::to_string(k + 1);
    return font.match(s, artist, 36, 6) > 0.97 && font.match(s, title, 36, 30) > 0.97 &&
           font.match(s, number, 704, 32) > 0.97 && font.stray(s, number, 704, 32) < 0.03;
}

// The index of the track whose screen is shown, or -1.
inline int shown_track(const Screenshot& s, const FontMask& font) {
    for (int k = 0; k < 13; ++k) {
        if (shows_track(s, font, k)) return k;
    }
    return -1;
}

// Steps with Right and Left until track k shows and stays. The disk reads held keys once per
// frame, so a tap can fall between two frames or be seen on two and step twice: each tap is
// judged by where it led.
inline bool step_to_track(DiskSession& disk, int k, int attempts = 12) {
    for (int n = 0; n < attempts; ++n) {
        const int now = shown_track(disk.grab(), disk.font());
        if (now == k) {
            pause_for(0.3);
            if (shown_track(disk.grab(), disk.font()) == k) return true;
            continue;
        }
        if (now >= 0) disk.press(now < k ? "Right" : "Left");
        pause_for(DiskSession::kTapSettle);
    }
    return false;
}

// "w" twice: fullscreen at 800 x 600 with the track still showing, then a window as large as
// the desktop (the session's display is 1280 x 1024) with the picture stretched over it.
inline void expect_fullscreen_then_desktop_window(DiskSession& disk) {
    int width = 0, height = 0;
    disk.type("w");
    pause_for(1.0);
    ASSERT_TRUE(disk.wait_until([&](const Screenshot& s) { return shows_track(s, disk.font(), 0); }, 10.0))
        << describe(disk.last().at(400, 300));
    ASSERT_TRUE(disk.window_size(width, height));
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);

    disk.type("w");
    const auto start = Clock::now();
    while (seconds_since(start) < 10.0 && !(disk.window_size(width, height) && width == 1280)) pause_for(0.1);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 1024);
    EXPECT_TRUE(disk.wait_until([&](const Screenshot& s) { return near(s.at(1200, 900), track_colour(0)); }, 10.0))
        << "the picture is not stretched over the larger window: " << describe(disk.last().at(1200, 900));
}

// The end every way out shares: "bye, bye" on black, then exit code 0 and the log's last lines.
inline void expect_goodbye(DiskSession& disk, double exit_timeout = 10.0) {
    EXPECT_TRUE(disk.wait_until(
        [&](const Screenshot& s) {
            return near(s.at(600, 450), {0, 0, 0}) && disk.font().match(s, "bye, bye", 150, 150) > 0.97;
        },
        15.0))
        << "no \"bye, bye\"";
    EXPECT_EQ(disk.wait_for_exit(exit_timeout), 0) << disk.output();
    const std::vector<std::string> log = lines_of(disk.log());
    ASSERT_GE(log.size(), 2u) << "log at " << disk.log_path();
    EXPECT_EQ(log.front(), "Start new log...");
    EXPECT_EQ(log[log.size() - 2], "Shut down QNB");
    EXPECT_EQ(log.back(), "qnb is shut down");
}

}  // namespace disk_test
