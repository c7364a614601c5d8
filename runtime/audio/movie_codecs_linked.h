// The codec table of a build that links FFmpeg in: its functions' own addresses.
#pragma once

#include "runtime/audio/movie_codecs.h"

namespace qnb {

inline const MovieCodecs* linked_movie_codecs() {
    static const MovieCodecs codecs = [] {
        MovieCodecs table;
#define QNB_MOVIE_FUNCTION_ADDRESS(library, name) table.name = &::name;
        QNB_MOVIE_FUNCTIONS(QNB_MOVIE_FUNCTION_ADDRESS)
#undef QNB_MOVIE_FUNCTION_ADDRESS
        return table;
    }();
    return &codecs;
}

}  // namespace qnb
