// The engine's process-wide state owned by the frame: project settings, the command-line,
// title and caption strings, and the frame clock.
#pragma once

#include <cstdint>

#include "runtime/core/rt_string.h"

namespace qnb {

// Compiled-in settings a program hands the runtime before start-up.
struct ProjectSettings {
    int32_t screen_width = 1024;   // client width of the window in pixels
    int32_t screen_height = 768;   // client height in pixels
    int32_t fullscreen = 0;        // nonzero: start fullscreen
    int32_t debug_build = 0;       // nonzero: end-of-run report, no auto-pause
    int32_t exclusive_mouse = 0;   // nonzero: mouse taken exclusively, cursor hidden
    int32_t frame_rate = 60;       // frames per second; 0 or less: 2 ms frames
    int32_t multisample_count = 0; // samples of a multisample pixel format; 0: none
    // OpenGL context kind: 0 compatibility, 1 3.3 core, 2 OpenGL ES 2.0 (GlContextKind); the
    // environment variable QUENBIT_GL (compat, core, es2) overrides it.
    int32_t gl_context = 0;
};

// The running program's settings (written by apply_project_settings).
ProjectSettings& project_settings();
// Stores the settings and the program title (from which the window caption is taken).
void apply_project_settings(const ProjectSettings& settings, const char* title);

// The whole command line, program path included.
RtString& command_line_string();
// The program title.
RtString& title_string();
// Copy of the window caption, used again when the window pauses and resumes.
RtString& caption_string();

// Frame times in milliseconds on the timer's scale.
struct FrameClock {
    double current = 0.0;
    double previous = 0.0;
    double start = 0.0;
};
FrameClock& frame_clock();

}  // namespace qnb
