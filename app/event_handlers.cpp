#include "app/event_handlers.h"

#include "app/screens.h"
#include "runtime/gfx2d/background.h"        // set_background_colour
#include "runtime/gfx2d/fonts.h"             // load_font, set_font, print_text, get_font_size
#include "runtime/gfx2d/sprite_commands.h"   // load_sprite
#include "runtime/quenbit.h"

namespace qnb::disk {

void QNB_ON_PAUSE() { set_auto_pause(0); }

void QNB_ON_QUIT() {
    set_background_colour(0);
    print_text("bye, bye", 150, 150, 0);
    end_frame();
    sleep_ms(500);
    // The end is already under way (this handler runs during it), so this returns at once.
    end_program();
}

const HandlerEntry kHandlerTable[] = {
    {QNB_ON_PAUSE, "QNB_ON_PAUSE"},
    {QNB_ON_QUIT, "QNB_ON_QUIT"},
    {nullptr, nullptr},
};

}  // namespace qnb::disk
