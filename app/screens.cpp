/*
 * Draws the disk's screens. Each public routine builds a whole frame and presents it through
 * end_frame, which saves a due screenshot first. The track screen and the track list share
 * draw_track_background and print_track_texts, so both show the same picture, boxes and texts.
 * Slot 0 holds a track picture or "Greetings.jpg", and load_picture_slot remembers which file it
 * holds, so a screen redrawn every frame decodes its picture only when the file changes.
 */
#include "app/screens.h"

#include "app/screenshots.h"

#include "runtime/gfx2d/background.h"        // set_background_colour
#include "runtime/gfx2d/fonts.h"             // load_font, set_font, print_text, get_font_size
#include "runtime/gfx2d/sprite_commands.h"   // load_sprite
#include "runtime/quenbit.h"

namespace qnb::disk {

namespace {

constexpr int32_t kBoxColour = 0x0A0A0A;

// Every load through load_picture_slot records the file here. set_picture_cache empties it, which
// forces the next request to decode.
RtString slot_picture;  // file now in slot 0; empty when unknown
bool picture_cache = true;

// Steps 1-4 of the track screen: background, picture, the two translucent boxes.
void draw_track_background(RtArray<TrackRecord>& track, int32_t n, double sx, double sy) {
    set_background_colour(0);
    load_picture_slot(track.at(n).picture_file);
    draw_sprite(kPictureSlot, 0, 0);
    draw_sprite_stretched(kPictureSlot, 0, 0, int32_t(sx), int32_t(sy));
    set_alpha_mode(-0.4);
    draw_rect(30, 5, 600, 60, kBoxColour);
    draw_rect(700, 30, 60, 30, kBoxColour);
}

void print_track_texts(RtArray<TrackRecord>& track, int32_t n) {
    print_text("Artist: " + track.at(n).artist, 36, 6, 0);
    print_text("Title: " + track.at(n).title, 36, 30, 0);
    // n is zero-based, so track 0 shows "#1".
    print_text("#" + RtString(double(n + 1)), 704, 32, 0);
}

}  // namespace

void load_picture_slot(const RtString& file) {
    // The skip needs a remembered non-empty name, so the first call, and the first after
    // set_picture_cache, always loads.
    if (picture_cache && !slot_picture.empty() && slot_picture == file) return;
    load_sprite(file, kPictureSlot);
    slot_picture = file;
}

void set_picture_cache(bool on) {
    picture_cache = on;
    slot_picture = "";
}

void end_frame() {
    // The screenshot comes before the present, so the saved image is the frame about to be shown.
    save_screenshot_when_due();
    present_frame();
}

void draw_track_screen(RtArray<TrackRecord>& track, double n, double sx, double sy) {
    draw_track_background(track, int32_t(n), sx, sy);
    set_alpha_mode(1.0);
    print_track_texts(track, int32_t(n));
}

int show_track(RtArray<TrackRecord>& track, double n, double sx, double sy) {
    draw_track_screen(track, n, sx, sy);
    end_frame();
    return 0;
}

int show_track_list(RtArray<TrackRecord>& track, double n, double sx, double sy) {
    double px = 0;
    double py = 0;
    double dx = 215;
    get_font_size(px, py);
    // n arrives as a double and is truncated to the track index used for the marker and texts.
    const int32_t current = int32_t(n);
    draw_track_background(track, current, sx, sy);
    draw_rect(30, 200, 400, 175, kBoxColour);
    set_alpha_mode(1.0);
    print_track_texts(track, current);
    set_alpha_mode(1.0);
    print_text("tracks: ", 36, 200, 0);
    // Always lists thirteen rows, k = 0..12, so the catalogue must hold all thirteen entries.
    for (int32_t k = 0; k <= 12; ++k) {
        const RtString r(double(k + 1));
        const RtString line = r + " - " + track.at(k).artist + " - " + track.at(k).title;
        print_text(k == current ? "->" + line : line, 36, dx, 0);
        // The list steps by the font's cell width: with a 12 x 16 font the 13 lines fit the box.
        dx = dx + px;
    }
    end_frame();
    return 0;
}

int show_picture(double sx, double sy) {
    set_background_colour(0);
    // This replaces the track picture in slot 0. The next track screen after Space therefore
    // decodes its picture again, because the cache compares names.
    load_picture_slot("Greetings.jpg");
    draw_sprite(kPictureSlot, 0, 0);
    draw_sprite_stretched(kPictureSlot, 0, 0, int32_t(sx), int32_t(sy));
    end_frame();
    return 0;
}

int show_pause_box(double bp) {
    set_alpha_mode(0);
    draw_rect(150, 150, 70, 30, 0);
    set_alpha_mode(1.0);
    // The pause value is printed through RtString's number form: 1 while paused, 0 when resumed.
    print_text("PAUSED : " + RtString(bp), 151, 151, 0);
    end_frame();
    return 0;
}

}  // namespace qnb::disk
