// FFmpeg's shared libraries, opened by their versioned names (the versions of the headers this
// was built with) when the first movie plays, and kept open.
#include <libavcodec/version.h>
#include <libavformat/version.h>
#include <libavutil/version.h>
#include <libswresample/version.h>
#include <libswscale/version.h>

#include <string>

#include "runtime/audio/movie_codecs.h"
#include "runtime/core/diagnostics.h"
#include "runtime/os/dynamic_library.h"

namespace qnb {

namespace {

// Builds a library's file name from its name and the major version of the headers it was built
// against: avutil with major N gives libavutil.so.N.
#define QNB_SONAME(library, major) ("lib" #library ".so." + std::to_string(major))

// The handles live in a static and are never closed, so the function addresses in the table stay
// valid for the rest of the process.
struct MovieLibraries {
    os::Library avutil = nullptr, swresample = nullptr, swscale = nullptr, avcodec = nullptr, avformat = nullptr;
};

const MovieCodecs* load_movie_codecs() {
    static MovieLibraries libraries;
    // Each one after those it needs.
    libraries.avutil = os::open_library(QNB_SONAME(avutil, LIBAVUTIL_VERSION_MAJOR).c_str());
    libraries.swresample = os::open_library(QNB_SONAME(swresample, LIBSWRESAMPLE_VERSION_MAJOR).c_str());
    libraries.swscale = os::open_library(QNB_SONAME(swscale, LIBSWSCALE_VERSION_MAJOR).c_str());
    libraries.avcodec = os::open_library(QNB_SONAME(avcodec, LIBAVCODEC_VERSION_MAJOR).c_str());
    libraries.avformat = os::open_library(QNB_SONAME(avformat, LIBAVFORMAT_VERSION_MAJOR).c_str());
    static MovieCodecs codecs;
    bool complete = true;
// A function whose library did not open stays null instead of being looked up; any null entry,
// from a missing library or a missing symbol, marks the table incomplete.
#define QNB_MOVIE_FUNCTION_LOOKUP(library, name)                                                           \
    codecs.name = libraries.library == nullptr                                                              \
                      ? nullptr                                                                             \
                      : reinterpret_cast<decltype(&::name)>(os::library_symbol(libraries.library, #name)); \
    complete = complete && codecs.name != nullptr;
    QNB_MOVIE_FUNCTIONS(QNB_MOVIE_FUNCTION_LOOKUP)
#undef QNB_MOVIE_FUNCTION_LOOKUP
    if (!complete) write_log("movie: the FFmpeg libraries could not be loaded\n");
    // An incomplete table is never handed out, so callers only need to check the returned pointer.
    return complete ? &codecs : nullptr;
}

}  // namespace

const MovieCodecs* movie_codecs() {
    // A function-local static, so loading runs once and a failed load is not retried on later
    // calls.
    static const MovieCodecs* codecs = load_movie_codecs();
    return codecs;
}

}  // namespace qnb
