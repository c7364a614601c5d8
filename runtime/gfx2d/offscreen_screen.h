// Offscreen screens: drawing redirected into a sprite's texture through a framebuffer object,
// or, where those are missing, through the back buffer and copies. Also the framebuffer helpers
// the grab and save code reads sprites with.
#pragma once

#include <cstdint>
#include <vector>

namespace qnb {

inline constexpr int32_t kScreenCount = 32;

struct OffscreenScreen {
    uint32_t framebuffer = 0;    // framebuffer object name, 0 = none
    uint32_t depth_buffer = 0;   // depth renderbuffer name, 0 = none
    int32_t saved_binding = -1;  // -1: not bound; else the binding to restore when it ends
    int32_t width = 0;           // framebuffer size (the texture's power-of-two size)
    int32_t height = 0;
    int32_t sprite = -1;         // sprite whose texture is the colour target, -1 = none
};

// Screen record n (0..31; other indices give a detached empty record).
OffscreenScreen& offscreen_screen(int32_t n);

// Display start-up: one log line when the context lacks framebuffer objects (their entry points
// are fetched as the context starts; framebuffers are available only when all are there).
void load_framebuffer_entry_points();
bool framebuffers_available();
// Makes every screen draw through the back buffer even where framebuffers exist (drivers whose
// framebuffer objects misbehave; also how the fallback path is exercised).
void force_framebuffer_fallback(bool on);

// (Re)makes the record's framebuffer on `texture` (W x H), with a depth renderbuffer when
// asked (24 bits, else 32, else 16). Every failure logs one line and leaves the record cleared.
bool make_framebuffer(OffscreenScreen& screen, int32_t width, int32_t height, uint32_t texture,
                      bool with_depth);
// Binds the record's framebuffer, remembering the binding before it; refused (with a log line)
// while it is already bound. True when this call bound it.
bool bind_screen(OffscreenScreen& screen);
void unbind_screen(OffscreenScreen& screen);
// Deletes the record's names and clears it.
void delete_framebuffer(OffscreenScreen& screen);
// GL_ALPHA_BITS of the window's own framebuffer, asked with no framebuffer object bound (the
// binding in place is put back).
int32_t query_window_alpha_bits();

// The texels of a width x height texture as RGBA bytes, bottom row first, read through a
// temporary framebuffer (every context kind can read a framebuffer; not all can read a texture).
// False, with `texels` empty, without framebuffer objects or when the framebuffer fails.
bool read_texture_texels(uint32_t texture, int32_t width, int32_t height, std::vector<uint8_t>& texels);
// The same into width x height x 4 bytes the caller holds.
bool read_texture_texels(uint32_t texture, int32_t width, int32_t height, uint8_t* texels);

// Makes sprite id a w x h drawing target for screen n (0..31).
void create_screen(int32_t n, int32_t id, int32_t width, int32_t height);
// Draws into screen n from now on; n < 0 returns to the window.
void use_screen(int32_t n);
// Ends the screen in use, if any (also before every buffer swap).
void end_screen();
// The screen in use, -1 for the window.
int32_t current_screen();
// Size of screen n's sprite; n < 0: the window (sizes exchanged for quarter turns).
void get_target_size(int32_t n, int32_t& width, int32_t& height);
void get_target_size(int32_t n, double& width, double& height);

}  // namespace qnb
