// The one-time warning that OpenGL runs on a software driver.
#pragma once

#include <string>
#include <string_view>

struct SDL_Window;

namespace qnb {

// Renderer names of software rasterisers.
bool is_software_renderer(const char* renderer);
// The warning's text: "opengldriver.txt" in folder (at most 2047 bytes) when present and not
// empty, else the built-in text; always UTF-8 (Latin-1 bytes are converted).
std::string software_warning_text(const std::string& folder);
// Latin-1 to UTF-8; text that already is valid UTF-8 is kept as it is.
std::string to_utf8_text(std::string_view text);
// For a software renderer, once per run: the log line and (unless QUENBIT_NO_MESSAGE_BOX=1)
// a message box. Returns true when the warning was given by this call.
bool warn_if_software_driver(const char* renderer, SDL_Window* parent);
// Whether the warning was given in this run.
bool software_warning_given();

}  // namespace qnb
