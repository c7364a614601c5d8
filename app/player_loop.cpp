/*
 * Runs the disk. main_program loads the font, fills the thirteen-entry catalogue, sets the shared
 * globals, shows the title for three seconds and hands over to player_loop. player_loop is a state
 * machine: it starts the current track's music, checks whether it still plays, reads a typed key,
 * draws and presents the track screen, then acts on at most one key. The index i, paused, resx and
 * resy are globals shared with the screens. The program ends inside player_loop, through
 * end_program after the closing greetings.
 */
#include "app/player_loop.h"

#include "app/greetings.h"
#include "app/screens.h"
#include "runtime/gfx2d/background.h"        // set_background_colour
#include "runtime/gfx2d/fonts.h"             // load_font, set_font, print_text, get_font_size
#include "runtime/gfx2d/sprite_commands.h"   // load_sprite
#include "runtime/quenbit.h"

namespace qnb::disk {

namespace {

// A pass with no key runs Check, Input, Display, Keys and back to Check. Start plays the track at
// i, and TrackEnded advances i.
enum class PlayerState { Start, Check, Input, Display, Keys, TrackEnded };

// "w": fullscreen at 800 x 600, then a window as large as the desktop, alternately.
void switch_fullscreen(int32_t& local_fullscreen) {
    // Flag 0 becomes 1: fullscreen at 800 x 600. Flag 1 becomes 0: a window the size of the
    // desktop. resx and resy follow, so every screen stretches to the new size.
    const int32_t a = toggle_flag(local_fullscreen);
    local_fullscreen = a;
    if (a == 0) {
        get_desktop_size(resx, resy);
        set_screen(int(resx), int(resy), 0);
    } else {
        resx = 800;
        resy = 600;
        set_screen(800, 600, 1);
    }
}

}  // namespace

int main_program() {
    // Every later file name ("smalfont2.bmp", "16.jpg", the track files) is relative, so the Media
    // folder must be current first.
    set_current_directory("Media");
    load_font("smalfont2.bmp", 1);
    set_font(1);
    // fill_catalogue writes entries 0..12 through at(), so the array must hold thirteen entries
    // before it runs.
    songs.dim(13, 0, 0, 0);
    set_escape_quits(1);
    set_auto_pause(0);
    fill_catalogue(songs);
    i = 0;
    bfullscreen = 0;
    resx = 800;
    resy = 600;
    show_intro(resx, resy, "16.jpg", 0);
    player_loop(songs);
    return 0;
}

int show_intro(double w, double h, const RtString& file, double) {
    load_sprite(file, kTitleSlot);
    draw_sprite(kTitleSlot, 0, 0);
    set_screen(int(w), int(h), 0);
    draw_sprite_stretched(kTitleSlot, 0, 0, int32_t(w), int32_t(h));
    end_frame();
    sleep_ms(3000);
    // The title is not shown again: its picture goes now rather than stay beside the tracks'.
    free_sprite(kTitleSlot);
    return 0;
}

int32_t toggle_pause(int32_t bPause) {
    if (bPause == 0) {
        pause_music(1);
        return 1;
    }
    if (bPause == 1) {
        pause_music(0);
        return 0;
    }
    return 0;
}

int32_t toggle_flag(int32_t bf) { return bf == 1 ? 0 : 1; }

int player_loop(RtArray<TrackRecord>& track) {
    double currvolume = 0.5;
    RtString In_Str;
    int32_t local_fullscreen = 0;  // shadows the global bfullscreen, which stays 0

    set_music_volume(currvolume);
    // Opens a window, not fullscreen, so the first "w" switches to fullscreen 800 x 600.
    set_screen(int(resx), int(resy), local_fullscreen);

    PlayerState state = PlayerState::Start;
    for (;;) {
        switch (state) {
            case PlayerState::Start:
                play_music(track.at(i).music_file, 0);
                state = PlayerState::Check;
                break;

            case PlayerState::Check:
                // A paused track counts as playing; a finished or unplayable one has ended.
                state = is_music_playing() == 1 ? PlayerState::Input : PlayerState::TrackEnded;
                break;

            case PlayerState::Input:
                // In_Str holds the typed character only until the next Input overwrites it. "q"
                // and "w" are tested from it, after the held keys.
                In_Str = inkey();
                state = PlayerState::Display;
                break;

            case PlayerState::Display:
                show_track(track, i, resx, resy);
                state = PlayerState::Keys;
                break;

            case PlayerState::Keys:
                // The first matching row acts; a held key acts again on every frame.
                if (key_down(kKeyLeft) == 1) {
                    // On the first track Left only redraws: i stays 0 and the music keeps playing.
                    if (i > 0) {
                        stop_music();
                        i = i - 1;
                        state = PlayerState::Start;
                    } else {
                        i = 0;
                        state = PlayerState::Display;
                    }
                } else if (key_down(kKeyRight) == 1) {
                    stop_music();
                    if (i > 11) {
                        // The music is stopped, so the next Check ends the album.
                        i = 12;
                        state = PlayerState::Display;
                    } else {
                        i = i + 1;
                        state = PlayerState::Start;
                    }
                } else if (key_down(kKeySpace) == 1) {
                    while (key_down(kKeySpace) == 1) show_picture(resx, resy);
                    // The loop above presents frames until Space is released and never runs Check.
                    // A track that ends during the hold is only noticed once the key is up.
                    set_background_colour(0);
                    state = PlayerState::Display;
                } else if (key_down(kKeyTab) == 1) {
                    while (key_down(kKeyTab) == 1) show_track_list(track, i, resx, resy);
                    set_background_colour(0);
                    state = PlayerState::Display;
                } else if (key_down(kKeyReturn) == 1) {
                    // toggle_pause returns the new state, kept in the global paused and shown in
                    // the box: 0 becomes 1 (paused), 1 becomes 0.
                    const int32_t p = toggle_pause(paused);
                    paused = p;
                    show_pause_box(paused);
                    state = PlayerState::Display;
                } else if (key_down(kKeyF) != 0) {
                    // The greetings scroller blocks here until it returns, and nothing on this
                    // path stops or pauses the music around it.
                    if (key_down(kKeyF) != 0) run_greetings("test.txt", "funny.jpg");
                    state = PlayerState::Display;
                } else if (In_Str == "q") {
                    In_Str = "";
                    run_greetings("greetscr.txt", "16.jpg");
                    end_program();
                    return 0;
                } else if (In_Str == "w") {
                    In_Str = "";
                    switch_fullscreen(local_fullscreen);
                    state = PlayerState::Display;
                } else {
                    state = PlayerState::Check;
                }
                break;

            case PlayerState::TrackEnded:
                // This is the only place i passes 12. After the thirteenth track, i = 12 becomes
                // 13, and the closing greetings replace a Start that would index beyond the
                // catalogue.
                stop_music();
                i = i + 1;
                if (i > 12) {
                    run_greetings("greetscr.txt", "16.jpg");
                    end_program();
                    return 0;
                }
                state = PlayerState::Start;
                break;
        }
    }
}

}  // namespace qnb::disk
