// Context kinds: their names, SDL attributes, and what is recorded when one starts.
#include "runtime/gl/context_kind.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/gl/gl_api.h"
#include "runtime/gl/gl_entry_points.h"

namespace qnb {

namespace {

struct ContextRecord {
    GlContextKind kind = GlContextKind::kCompatibility;
    uint32_t generation = 0;
    int version = 0;
    std::string extensions;  // space-separated, with a space at each end for whole-word search
};

ContextRecord g_record;

// "4.5 (Compatibility Profile) Mesa" or "OpenGL ES 3.2 Mesa": the first "d.d" in the string.
int parse_version(const char* text) {
    // Only one digit on each side of the dot is read: "4.5 (Compatibility Profile) Mesa" gives 45
    // and "OpenGL ES 3.2 Mesa" gives 32. Null or no match gives 0.
    if (text == nullptr) return 0;
    for (const char* p = text; p[0] != '\0'; ++p) {
        if (p[0] >= '0' && p[0] <= '9' && p[1] == '.' && p[2] >= '0' && p[2] <= '9')
            return (p[0] - '0') * 10 + (p[2] - '0');
    }
    return 0;
}

void read_extensions(ContextRecord& r) {
    // The leading space lets the first name match the same " name " pattern as the rest. It also
    // drops any list from an earlier context.
    r.extensions.assign(1, ' ');
    const GlEntryPoints& gl = gl_entry_points();
    if (r.kind == GlContextKind::kCore) {
        // A core context answers GL_EXTENSIONS with an error: the names come one by one.
        if (gl.GetStringi == nullptr) return;
        GLint count = 0;
        glGetIntegerv(GL_NUM_EXTENSIONS, &count);
        for (GLint i = 0; i < count; ++i) {
            const GLubyte* name = gl.GetStringi(GL_EXTENSIONS, GLuint(i));
            // Each name gets a trailing space, which separates it from the next and closes the
            // last one.
            if (name != nullptr) r.extensions.append(reinterpret_cast<const char*>(name)).append(" ");
        }
        return;
    }
    // Compatibility and ES contexts give one space-separated string; the appended space closes its
    // last name.
    if (const GLubyte* all = glGetString(GL_EXTENSIONS)) r.extensions.append(reinterpret_cast<const char*>(all)).append(" ");
}

}  // namespace

bool parse_context_kind(const char* name, GlContextKind* out) {
    if (name == nullptr) return false;
    // The match is exact: "Core" or "compat " matches nothing and leaves out unchanged.
    static constexpr struct {
        const char* name;
        GlContextKind kind;
    } kNames[] = {{"compat", GlContextKind::kCompatibility}, {"core", GlContextKind::kCore}, {"es2", GlContextKind::kEs2}};
    for (const auto& entry : kNames) {
        if (std::strcmp(name, entry.name) == 0) {
            *out = entry.kind;
            return true;
        }
    }
    return false;
}

const char* context_kind_name(GlContextKind kind) {
    switch (kind) {
        case GlContextKind::kCore: return "core";
        case GlContextKind::kEs2: return "es2";
        case GlContextKind::kCompatibility: break;
    }
    return "compat";
}

GlContextKind next_context_kind(GlContextKind kind) {
    switch (kind) {
        case GlContextKind::kCompatibility: return GlContextKind::kCore;
        case GlContextKind::kCore: return GlContextKind::kEs2;
        case GlContextKind::kEs2: break;
    }
    // ES 2 wraps round to compatibility, so repeated calls cycle through all three kinds.
    return GlContextKind::kCompatibility;
}

GlContextKind context_kind_from_environment(GlContextKind fallback) {
    if (kOnlyEs2Contexts) return GlContextKind::kEs2;
    GlContextKind kind = fallback;
    // An unset or unknown value leaves kind untouched, so the fallback stands.
    parse_context_kind(std::getenv("QUENBIT_GL"), &kind);
    return kind;
}

void set_context_kind_attributes(GlContextKind kind) {
    // Compatibility asks for 2.1, core for 3.3 and ES for 2.0. SDL reads these when it makes the
    // context, so they must be set first.
    switch (kind) {
        case GlContextKind::kCompatibility:
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
            break;
        case GlContextKind::kCore:
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
            break;
        case GlContextKind::kEs2:
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
            break;
    }
}

void start_gl_context(GlContextKind kind) {
    ++g_record.generation;
    g_record.kind = kind;
    // This needs the new context to be current. The entry points depend on both kind and version,
    // so both are recorded first.
    g_record.version = parse_version(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    load_gl_entry_points(kind, g_record.version);
    // Called after the entry points are loaded, since a core context lists its extensions through
    // GetStringi.
    read_extensions(g_record);
}

GlContextKind current_context_kind() { return g_record.kind; }

uint32_t draw_context_generation() { return g_record.generation; }

int gl_version() { return g_record.version; }

bool gl_has_extension(const char* name) {
    if (name == nullptr || name[0] == '\0' || std::strchr(name, ' ') != nullptr) return false;
    // Wrapping the query in spaces, as each entry is stored, matches whole names only: GL_EXT_a
    // does not match GL_EXT_ab.
    return g_record.extensions.find(std::string(" ") + name + " ") != std::string::npos;
}

}  // namespace qnb
