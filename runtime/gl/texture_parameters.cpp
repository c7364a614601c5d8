// The per-texture record of wrap and filter parameters.
#include "runtime/gl/texture_parameters.h"

#include "runtime/gl/gl_api.h"

#include <unordered_map>

namespace qnb {

namespace {

// -1 matches no enum value (0..2 once cast to int8_t), so a fresh record differs from any wanted
// wrap or filter.
constexpr int8_t kUnknown = -1;

struct Recorded {
    int8_t wrap = kUnknown;
    int8_t filter = kUnknown;
};

// The map is keyed by texture name. Its operator[] in the functions below creates a record of
// unknowns the first time a name is used.
std::unordered_map<uint32_t, Recorded>& records() {
    static std::unordered_map<uint32_t, Recorded> map;
    return map;
}

}  // namespace

void apply_texture_parameters(uint32_t texture, TextureWrap wrap, TextureFilter filter) {
    Recorded& r = records()[texture];
    // When the wrap differs, S and T both get the same mode.
    if (r.wrap != int8_t(wrap)) {
        const GLint mode = wrap == TextureWrap::kRepeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
        r.wrap = int8_t(wrap);
    }
    // kAsItIs skips the filters and leaves the recorded filter as it was. Otherwise mag and min
    // both get one mode; for example, kLinear on a record holding 0 (kNearest) sets GL_LINEAR
    // twice and records 1.
    if (filter != TextureFilter::kAsItIs && r.filter != int8_t(filter)) {
        const GLint mode = filter == TextureFilter::kLinear ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mode);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mode);
        r.filter = int8_t(filter);
    }
}

uint32_t new_texture(TextureWrap wrap, TextureFilter filter) {
    GLuint name = 0;
    glGenTextures(1, &name);
    // A zero name is returned before anything is bound or recorded.
    if (name == 0) return 0;
    glBindTexture(GL_TEXTURE_2D, name);
    forget_texture_parameters(name);  // a reused name's old record says nothing of it
    apply_texture_parameters(name, wrap, filter);
    return name;
}

void note_texture_parameters(uint32_t texture, TextureWrap wrap, TextureFilter filter) {
    Recorded& r = records()[texture];
    r.wrap = int8_t(wrap);
    // kAsItIs is stored as unknown because the filter actually set is not known here, so the next
    // draw with a real filter sets it.
    r.filter = filter == TextureFilter::kAsItIs ? kUnknown : int8_t(filter);
}

void forget_texture_parameters(uint32_t texture) { records().erase(texture); }

void forget_all_texture_parameters() { records().clear(); }

}  // namespace qnb
