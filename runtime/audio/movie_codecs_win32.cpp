// FFmpeg is linked in statically here: the table is its functions.
#include "runtime/audio/movie_codecs_linked.h"

namespace qnb {

const MovieCodecs* movie_codecs() { return linked_movie_codecs(); }

}  // namespace qnb
