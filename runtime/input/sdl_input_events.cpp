/*
 * Feeds the shared input state from SDL events by two paths. An event watch, added once by
 * install_input_watch, records keys, mouse motion, buttons, wheel, focus and joystick plug changes
 * as each event enters SDL's queue. input_handle_event, called by the frame's message pump, turns
 * text input and a few key presses into characters in the typed queue. Both paths write into
 * input_state(). tapped_keys and tapped_buttons keep a press after its release, so a quick tap is
 * still seen by the next read.
 */
#include "runtime/input/sdl_input_events.h"

#include <SDL2/SDL.h>

#include "runtime/input/input_state.h"
#include "runtime/input/key_codes.h"
#include "runtime/input/sdl_joysticks.h"

namespace qnb {
namespace {

// Events are accepted when no window has been set yet, or when the event's window ID matches the
// program's window.
bool our_window(uint32_t window_id) {
    SDL_Window* window = input_state().window;
    return window == nullptr || SDL_GetWindowID(window) == window_id;
}

// Maps SDL button numbers to mask bits: left 1, right 2, middle 4. Any other button gives 0, so it
// changes neither mask.
uint32_t button_bit(uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 1u;
        case SDL_BUTTON_RIGHT: return 2u;
        case SDL_BUTTON_MIDDLE: return 4u;
        default: return 0u;
    }
}

// SDL calls this for every event it pushes, which may happen on a thread other than the program's.
int input_watch(void*, SDL_Event* event) {
    InputState& in = input_state();
    switch (event->type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Scancodes with no program key code give 0 and are skipped.
            int code = key_code_from_scancode(event->key.keysym.scancode);
            if (code != 0) {
                in.live_keys[code] = event->type == SDL_KEYDOWN ? 0x80 : 0;
                // A press is also latched in tapped_keys, but only while the window is focused. A
                // key released before the next refresh therefore still reads as down, because a
                // key-up never clears the latch.
                if (event->type == SDL_KEYDOWN && in.has_focus) in.tapped_keys[code] = 0x80;
            }
            break;
        }
        case SDL_MOUSEMOTION:
            // Mouse motion synthesised from touch, and motion in other windows, is ignored. The
            // absolute position is replaced, while relative motion is summed: xrel 3 and then -1
            // raise pending_dx by 2.
            if (event->motion.which == SDL_TOUCH_MOUSEID || !our_window(event->motion.windowID)) break;
            in.event_x = event->motion.x;
            in.event_y = event->motion.y;
            in.pending_dx += event->motion.xrel;
            in.pending_dy += event->motion.yrel;
            break;
        case SDL_MOUSEBUTTONDOWN:
            // A press sets the bit in both masks, but a release clears only button_mask, so a
            // click shorter than one frame stays visible through tapped_buttons.
            in.button_mask |= button_bit(event->button.button);
            in.tapped_buttons |= button_bit(event->button.button);
            break;
        case SDL_MOUSEBUTTONUP:
            in.button_mask &= ~button_bit(event->button.button);
            break;
        case SDL_MOUSEWHEEL: {
            int y = event->wheel.y;
            // A flipped wheel reports inverted values, and negating them gives every device the
            // same sign for the same direction.
            if (event->wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
            in.pending_wheel += y;
            break;
        }
        case SDL_WINDOWEVENT:
            if (!our_window(event->window.windowID)) break;
            if (event->window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                in.has_focus = true;
            } else if (event->window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Presses seen before the focus went must not show up when it comes back.
                in.has_focus = false;
                in.tapped_keys.fill(0);
            }
            break;
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED:
            // This only sets a flag, because the watch may run on another thread. The slots are
            // rebuilt later, on the program's thread, by update_joystick_slots.
            note_joystick_change();
            break;
        default:
            break;
    }
    return 1;
}

// Ensures the watch is added only once, and deleted only if it was added.
bool g_watch_installed = false;

// Latin-1 code of each UTF-8 character; characters beyond Latin-1 give nothing.
void push_utf8_text(const char* text) {
    // The lead byte gives the payload bits and the number of continuation bytes. For example, C3
    // A9 gives (0x03 << 6) | 0x29 = 0xE9, which is pushed. E2 82 AC gives 0x20AC, which is above
    // 0xFF and is dropped.
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0) {
        uint32_t cp;
        int extra;
        if (*p < 0x80) { cp = *p; extra = 0; }
        else if ((*p & 0xE0) == 0xC0) { cp = *p & 0x1F; extra = 1; }
        else if ((*p & 0xF0) == 0xE0) { cp = *p & 0x0F; extra = 2; }
        else if ((*p & 0xF8) == 0xF0) { cp = *p & 0x07; extra = 3; }
        else { ++p; continue; }  // stray continuation byte
        ++p;
        bool complete = true;
        for (int i = 0; i < extra; ++i) {
            // A non-continuation byte abandons the character without being consumed, so it is
            // decoded again as the next lead byte; the terminating 0 also stops the loop here.
            if ((*p & 0xC0) != 0x80) { complete = false; break; }
            cp = (cp << 6) | (*p & 0x3F);
            ++p;
        }
        if (complete && cp <= 0xFF) {
            input_state().typed.push(static_cast<uint8_t>(cp));
        }
    }
}

}  // namespace

void install_input_watch() {
    if (!g_watch_installed) {
        SDL_AddEventWatch(input_watch, nullptr);
        g_watch_installed = true;
    }
}

void remove_input_watch() {
    if (g_watch_installed) {
        SDL_DelEventWatch(input_watch, nullptr);
        g_watch_installed = false;
    }
}

// Return and keypad Enter push 13, which the queue stores as 10. Backspace pushes 8 and Tab pushes
// 9.
void input_handle_event(const SDL_Event& event) {
    if (event.type == SDL_TEXTINPUT) {
        push_utf8_text(event.text.text);
    } else if (event.type == SDL_KEYDOWN) {
        // SDL types no text for these keys; they type control characters.
        switch (event.key.keysym.scancode) {
            case SDL_SCANCODE_RETURN:
            case SDL_SCANCODE_KP_ENTER: input_state().typed.push(13); break;
            case SDL_SCANCODE_BACKSPACE: input_state().typed.push(8); break;
            case SDL_SCANCODE_TAB: input_state().typed.push(9); break;
            default: break;
        }
    }
}

}  // namespace qnb
