// wait_for_key and wait_for_mouse_click.
#include "runtime/frame/waiting_commands.h"

#include "runtime/audio/music_player.h"
#include "runtime/core/timer.h"
#include "runtime/frame/display.h"
#include "runtime/frame/handler_table.h"
#include "runtime/frame/message_pump.h"
#include "runtime/frame/pause_events.h"
#include "runtime/input/input_commands.h"
#include "runtime/input/sdl_input_devices.h"

namespace qnb {

namespace {

void empty_typed_queue() {
    while (pop_typed() != 0) {
    }
}

bool any_mouse_button_down() {
    poll_input_devices();
    return mouse_value(3) != 0 || mouse_value(4) != 0 || mouse_value(5) != 0;
}

// Keeps the window answering while a button is held.
void wait_a_moment() {
    pump_messages(display(), message_handler());
    doze_ms(5);
}

}  // namespace

void wait_for_key() {
    // Without a window nothing can be typed: waiting would never end.
    if (display() == nullptr) return;
    empty_typed_queue();
    while (pop_typed() == 0) {
        music_repeat_step();
        pump_messages(display(), message_handler());
        hibernate();
    }
    empty_typed_queue();
}

void wait_for_mouse_click() {
    if (display() == nullptr) return;
    while (any_mouse_button_down()) wait_a_moment();
    while (!any_mouse_button_down()) hibernate();
    while (any_mouse_button_down()) wait_a_moment();
}

}  // namespace qnb
