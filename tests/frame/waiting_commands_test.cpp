// wait_for_key under a real X server: it returns once a character is typed and leaves the
// typed-character queue empty.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>

#include "frame_test_env.h"
#include "runtime/frame/display.h"
#include "runtime/frame/pause_events.h"
#include "runtime/frame/waiting_commands.h"
#include "runtime/input/event_listeners.h"
#include "runtime/input/input_commands.h"
#include "runtime/input/sdl_input_events.h"

namespace qnb {
namespace {

TEST(WaitingCommands, WithoutAWindowTheyReturnAtOnce) {
    ASSERT_EQ(display(), nullptr);
    wait_for_key();
    wait_for_mouse_click();
}

TEST(WaitingCommands, WaitForKeyReturnsOnATypedCharacterAndEmptiesTheQueue) {
    std::string folder = testing_frame::use_private_tmpdir();
    OpenGLVoredura& d = create_display();
    ASSERT_TRUE(open_display(d, nullptr, 160, 120, 0, 60, 0, 0)) << SDL_GetError();
    set_windowed(d);
    // Other programs on the same screen may take the focus: that must not pause this one.
    set_auto_pause(0);
    SDL_WarpMouseGlobal(0, 0);
    add_event_listener(input_handle_event);  // typed text reaches the queue through the pump

    push_typed('x');  // typed before the wait: dropped, not taken as the key
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = SDL_GetWindowID(d.window);
    std::strcpy(event.text.text, "ab");
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    wait_for_key();
    EXPECT_EQ(pop_typed(), 0);

    remove_event_listener(input_handle_event);
    destroy_display();
    testing_frame::remove_private_tmpdir(folder);
}

}  // namespace
}  // namespace qnb
