// mediagen: writes the music disk's Media folder. Everything is computed here (music, pictures,
// font, texts); nothing is downloaded and the output is the same on every run.
//
//   mediagen DIR                  the album: 13 tracks of 60..120 s, 16 pictures, font, texts
//   mediagen DIR --test [SECONDS] the test album: short tracks (default 2 s), flat pictures
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "album_texts.h"
#include "composer.h"
#include "font_design.h"
#include "mp3_writer.h"
#include "pictures.h"
#include "runtime/gfx2d/image_encoder.h"
#include "test_album.h"

namespace {

// Returns true once encode_image succeeds for dir/name; otherwise prints the full path and returns
// false, leaving the caller to combine the results.
bool write_picture(const std::filesystem::path& dir, const char* name, const qnb::PixelImage& image) {
    if (qnb::encode_image(qnb::RtString((dir / name).string()), image)) return true;
    std::fprintf(stderr, "mediagen: cannot write %s\n", (dir / name).c_str());
    return false;
}

bool write_text(const std::filesystem::path& dir, const char* name, const std::string& text) {
    std::ofstream file(dir / name, std::ios::binary);
    file << text;
    // flush returns the stream, whose state also records a failed open or a failed write, so
    // either one ends in the error branch.
    if (file.flush()) return true;
    std::fprintf(stderr, "mediagen: cannot write %s\n", (dir / name).c_str());
    return false;
}

std::string numbered(int k, const char* ending) {
    char name[16];
    // k is zero-based and names are one-based with two digits: k = 0 gives "01.mp3" and k = 12
    // gives "13.jpg".
    std::snprintf(name, sizeof name, "%02d.%s", k + 1, ending);
    return name;
}

// The tracks are independent, so they are rendered and encoded on a few threads.
bool write_tracks(const std::filesystem::path& dir, bool test, double test_seconds) {
    const auto& styles = mediagen::album_styles();
    // Each post-increment of next is atomic, so every track index goes to exactly one worker, and
    // a worker stops when it draws an index past the last style.
    std::atomic<int> next{0};
    // A failed track clears this shared flag, but the workers carry on with the remaining tracks.
    std::atomic<bool> ok{true};
    auto worker = [&] {
        for (int k = next++; k < int(styles.size()); k = next++) {
            const double seconds = test ? test_seconds : styles[size_t(k)].seconds;
            const std::vector<float> samples = mediagen::compose_track(styles[size_t(k)], seconds);
            const std::string path = (dir / numbered(k, "mp3")).string();
            // The test album uses 64 kbps, the full album 128 kbps.
            if (!mediagen::write_mp3(path, samples, test ? 64 : 128)) {
                std::fprintf(stderr, "mediagen: cannot write %s\n", path.c_str());
                ok = false;
            }
        }
    };
    // hardware_concurrency may report 0; the clamp gives 1..4 threads, so 0 gives 1 and 8 gives 4.
    const unsigned threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned n = 0; n < threads; ++n) pool.emplace_back(worker);
    // All threads are joined before ok is read, so every worker's result has been recorded.
    for (std::thread& t : pool) t.join();
    return ok;
}

bool write_pictures(const std::filesystem::path& dir, bool test) {
    using namespace mediagen;
    bool ok = true;
    // Pictures 01.jpg..13.jpg match the track file names; the title picture is 16.jpg.
    for (int k = 0; k < 13; ++k) {
        const std::string name = numbered(k, "jpg");
        // ok &= keeps going after a failure so every picture is still attempted.
        ok &= write_picture(dir, name.c_str(),
                            test ? make_flat_picture(test_album::kTrackColour[k]) : make_track_picture(k));
    }
    ok &= write_picture(dir, "16.jpg", test ? make_flat_picture(test_album::kTitleColour) : make_title_picture());
    ok &= write_picture(dir, "Greetings.jpg",
                        test ? make_flat_picture(test_album::kGreetingsColour) : make_greetings_picture());
    ok &= write_picture(dir, "funny.jpg", test ? make_flat_picture(test_album::kFunnyColour) : make_funny_picture());
    return ok;
}

constexpr const char* kUsage = "usage: mediagen DIR [--test [SECONDS]]\n       mediagen --help\n";

// Exit status 2 marks a usage error; problem may be null to print only the usage text.
int usage_error(const char* problem) {
    if (problem != nullptr) std::fprintf(stderr, "mediagen: %s\n", problem);
    std::fputs(kUsage, stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        std::fputs("\nWrites the music disk's Media folder into DIR: 13 tracks (MP3), 16 pictures (JPEG),\n"
                   "the font picture and the scroller texts. --test writes the short test album\n"
                   "(tracks of SECONDS, default 2, and flat-coloured pictures).\n",
                   stdout);
        return 0;
    }
    // The accepted forms are DIR, DIR --test and DIR --test SECONDS.
    if (argc < 2 || argc > 4) return usage_error(nullptr);
    // A folder name starting with '-' is almost surely a mistyped option, not a folder.
    if (argv[1][0] == '-') return usage_error("unknown option (a folder whose name starts with - is written ./-name)");
    if (argc >= 3 && std::strcmp(argv[2], "--test") != 0) return usage_error("unknown option");
    const std::filesystem::path dir = argv[1];
    // With three or four arguments, argv[2] has already been checked to be --test.
    const bool test = argc >= 3;
    // atof gives 0 for text that is not a number, which the range check rejects; NaN fails it too,
    // because every comparison with NaN is false.
    const double seconds = argc >= 4 ? std::atof(argv[3]) : mediagen::test_album::kDefaultSeconds;
    if (test && !(seconds > 0.0 && seconds <= 600.0)) {
        std::fprintf(stderr, "mediagen: track length must be above 0 and at most 600 seconds\n");
        return 2;
    }
    std::error_code error;
    // An existing folder is not an error; the error_code form reports failure without throwing.
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::fprintf(stderr, "mediagen: cannot create %s: %s\n", dir.c_str(), error.message().c_str());
        return 1;
    }

    const auto start = std::chrono::steady_clock::now();
    bool ok = write_tracks(dir, test, seconds);
    // Every writer runs even after an earlier one fails, so one bad file does not hide the others;
    // the exit status is 1 if any failed.
    ok &= write_pictures(dir, test);
    ok &= write_picture(dir, "smalfont2.bmp", mediagen::make_font_image());
    ok &= write_text(dir, "greetscr.txt", mediagen::greetings_text());
    ok &= write_text(dir, "test.txt", mediagen::second_scroller_text());
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("mediagen: %s album in %s (%.2f s)\n", test ? "test" : "full", dir.c_str(), elapsed);
    return ok ? 0 : 1;
}
