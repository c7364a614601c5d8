// The software-driver warning: a log line and, once per run, a message box.
#include "runtime/frame/software_driver_warning.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/core/diagnostics.h"

namespace qnb {

namespace {

bool g_warning_given = false;

// The built-in text, in the program's 8-bit code page (0xFC is the u with diaeresis).
constexpr const char kBuiltInWarning[] =
    "Please update your GFX adapter's driver\nso it can render OpenGL by HARDWARE\n\n\n"
    "Bitte aktualisieren Sie Ihren\nGrafkkartentreiber, damit er OpenGL\nper HARDWARE "
    "unterst\xFCtzt!";

bool valid_utf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        if (c < 0x80) extra = 0;
        else if ((c & 0xE0) == 0xC0 && c >= 0xC2) extra = 1;
        else if ((c & 0xF0) == 0xE0) extra = 2;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4) extra = 3;
        else return false;
        if (text.size() - i <= extra) return false;
        for (size_t k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += extra + 1;
    }
    return true;
}

}  // namespace

bool is_software_renderer(const char* renderer) {
    if (renderer == nullptr) return false;
    // Mesa's software renderers, then Windows' own: the opengl32 fallback ("GDI Generic") and
    // the display driver Windows installs when no vendor driver is there.
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "Mesa Windows GDI Driver",
                             "GDI Generic", "Microsoft Basic Render Driver"}) {
        if (std::strstr(renderer, name) != nullptr) return true;
    }
    return false;
}

std::string to_utf8_text(std::string_view text) {
    if (valid_utf8(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() * 2);
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out.push_back(ch);
        } else {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::string software_warning_text(const std::string& folder) {
    std::string path = folder.empty() ? "opengldriver.txt" : folder + "/opengldriver.txt";
    std::string text;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[2048];
        size_t n = std::fread(buffer, 1, 2047, file);
        std::fclose(file);
        // The text ends at its first zero byte, as a C text would.
        text.assign(buffer, strnlen(buffer, n));
    }
    if (text.empty()) text = kBuiltInWarning;
    return to_utf8_text(text);
}

bool software_warning_given() { return g_warning_given; }

bool warn_if_software_driver(const char* renderer, SDL_Window* parent) {
    if (g_warning_given || !is_software_renderer(renderer)) return false;
    g_warning_given = true;
    write_log("*** OpenGL Software Emulation - update driver!\n");
    // Tests and kiosks run on software drivers on purpose: no box that waits for a click.
    const char* suppress = std::getenv("QUENBIT_NO_MESSAGE_BOX");
    if (suppress != nullptr && std::strcmp(suppress, "1") == 0) return true;
    std::string text = software_warning_text("");
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "No OpenGL Hardware Drivers", text.c_str(),
                             parent);
    return true;
}

}  // namespace qnb
