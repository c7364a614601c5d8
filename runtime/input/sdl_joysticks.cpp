// Joystick slots on SDL, with devices plugged in and pulled out while running.
#include "runtime/input/sdl_joysticks.h"

#include <SDL2/SDL.h>

#include <atomic>

#include "runtime/core/diagnostics.h"
#include "runtime/input/input_geometry.h"

namespace qnb {
namespace {

// Set from SDL's event watch (on whichever thread pushed the event), taken on the program's.
std::atomic<bool> g_devices_changed{false};

// A null device name is logged as an empty string.
void log_opened(int slot, SDL_Joystick* joystick) {
    const char* name = SDL_JoystickName(joystick);
    write_log_format("Joystick %d: %s\n", slot, name != nullptr ? name : "");
}

// Devices are matched by instance ID rather than by device index, so a device that already holds a
// slot is not opened a second time.
bool holds_instance(const InputState& in, SDL_JoystickID id) {
    for (SDL_Joystick* joystick : in.joysticks) {
        if (joystick != nullptr && SDL_JoystickInstanceID(joystick) == id) return true;
    }
    return false;
}

// The first free slot, a new one at the end when every slot is taken.
int free_slot(InputState& in) {
    for (size_t slot = 0; slot < in.joysticks.size(); ++slot) {
        if (in.joysticks[slot] == nullptr) return static_cast<int>(slot);
    }
    // Growing the vector at the end leaves every existing slot number unchanged.
    in.joysticks.push_back(nullptr);
    return static_cast<int>(in.joysticks.size()) - 1;
}

void open_new_devices(InputState& in) {
    // Device indices shift as devices come and go, so each one is checked by its instance ID. A
    // device that fails to open is skipped and is tried again on the next reported change.
    for (int device = 0; device < SDL_NumJoysticks(); ++device) {
        if (holds_instance(in, SDL_JoystickGetDeviceInstanceID(device))) continue;
        SDL_Joystick* joystick = SDL_JoystickOpen(device);
        if (joystick == nullptr) continue;
        int slot = free_slot(in);
        in.joysticks[slot] = joystick;
        log_opened(slot, joystick);
    }
}

}  // namespace

void note_joystick_change() { g_devices_changed = true; }

void open_present_joysticks() {
    // Closing first lets start-up be repeated without keeping old handles. The flag is cleared
    // because this fresh enumeration already covers any pending change.
    close_all_joysticks();
    g_devices_changed = false;
    open_new_devices(input_state());
}

void close_all_joysticks() {
    InputState& in = input_state();
    for (SDL_Joystick* joystick : in.joysticks) {
        if (joystick != nullptr) SDL_JoystickClose(joystick);
    }
    in.joysticks.clear();
}

void update_joystick_slots() {
    InputState& in = input_state();
    // exchange tests and clears the flag in one step, so a change the watch notes during this pass
    // is kept for the next call.
    if (!in.started || !g_devices_changed.exchange(false)) return;
    for (size_t slot = 0; slot < in.joysticks.size(); ++slot) {
        SDL_Joystick* joystick = in.joysticks[slot];
        if (joystick == nullptr || SDL_JoystickGetAttached(joystick)) continue;
        write_log_format("Joystick %d removed\n", static_cast<int>(slot));
        SDL_JoystickClose(joystick);
        in.joysticks[slot] = nullptr;
    }
    while (!in.joysticks.empty() && in.joysticks.back() == nullptr) in.joysticks.pop_back();
    open_new_devices(in);
}

int joystick_count() {
    update_joystick_slots();
    return static_cast<int>(input_state().joysticks.size());
}

JoystickReading read_joystick(int index) {
    JoystickReading r;
    update_joystick_slots();
    InputState& in = input_state();
    if (index < 0 || index >= static_cast<int>(in.joysticks.size())) return r;
    SDL_Joystick* joystick = in.joysticks[index];
    if (joystick == nullptr) return r;
    // Updates SDL's joystick state before reading, so the values are current even when no events
    // have been pumped.
    SDL_JoystickUpdate();
    if (!SDL_JoystickGetAttached(joystick)) return r;
    int axes = SDL_JoystickNumAxes(joystick);
    // At most 6 axes and 32 buttons are copied; any the device lacks stay 0, and a pressed button
    // reads as 0x80.
    for (int a = 0; a < 6 && a < axes; ++a) r.axes[a] = SDL_JoystickGetAxis(joystick, a);
    if (SDL_JoystickNumHats(joystick) > 0) r.pov = hat_hundredths(SDL_JoystickGetHat(joystick, 0));
    int buttons = SDL_JoystickNumButtons(joystick);
    for (int b = 0; b < 32 && b < buttons; ++b) {
        r.buttons[b] = SDL_JoystickGetButton(joystick, b) ? 0x80 : 0;
    }
    return r;
}

}  // namespace qnb
