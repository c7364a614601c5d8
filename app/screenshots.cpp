/*
 * Saves frames as PNG files on a timer. schedule reads the two environment variables once, on
 * first use, into a function-local static. save_screenshot_when_due, run by end_frame before each
 * present, saves when the interval has passed.
 */
#include "app/screenshots.h"

#include <cstdio>
#include <cstdlib>

#include "runtime/gfx2d/grab.h"  // save_screen
#include "runtime/quenbit.h"

namespace qnb::disk {

namespace {

struct ScreenshotSchedule {
    bool read = false;
    RtString folder;  // empty: no screenshots
    double interval_ms = 3000;
    double next_due_ms = 0;
    int count = 0;
};

ScreenshotSchedule& schedule() {
    static ScreenshotSchedule s;
    if (!s.read) {
        s.read = true;
        const char* folder = std::getenv("QNB_SCREENSHOT_DIR");
        // An empty QNB_SCREENSHOT_DIR counts as unset, so the folder stays empty and nothing is
        // saved.
        if (folder != nullptr && *folder != '\0') s.folder = folder;
        const char* seconds = std::getenv("QNB_SCREENSHOT_SECONDS");
        // At least half a second apart: saving a PNG takes a good part of a frame.
        if (seconds != nullptr && std::atof(seconds) >= 0.5) s.interval_ms = std::atof(seconds) * 1000.0;
    }
    return s;
}

}  // namespace

void save_screenshot_when_due() {
    ScreenshotSchedule& s = schedule();
    // Stops after 9999 files, so every name keeps four digits.
    if (s.folder.empty() || s.count >= 9999) return;
    const double now = read_timer_ms();
    // The first call always saves. With 3 seconds, later saves fall about 3, 6, 9 seconds after
    // it, each timed from the previous save.
    if (s.count > 0 && now < s.next_due_ms) return;
    s.next_due_ms = now + s.interval_ms;
    ++s.count;
    char name[32];
    // The name starts with a slash and is appended to the folder: "<folder>/shot-0001.png".
    std::snprintf(name, sizeof name, "/shot-%04d.png", s.count);
    save_screen(s.folder + name);
}

}  // namespace qnb::disk
