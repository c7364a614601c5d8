/*
 * Scales a movie's size uniformly to fit a window and centres it there.
 */
#include "runtime/audio/movie_layout.h"

#include <algorithm>

namespace qnb {

MovieRect fit_movie(int source_width, int source_height, int client_width, int client_height) {
    MovieRect r;
    if (source_width <= 0 || source_height <= 0 || client_width <= 0 || client_height <= 0) return r;
    // Example: 640x480 in a 1024x600 window gives scale 1.25 and size 800x600 at x 112, y 0.
    double scale = std::min(double(client_width) / source_width, double(client_height) / source_height);
    r.width = static_cast<int>(source_width * scale);
    r.height = static_cast<int>(source_height * scale);
    r.x = (client_width - r.width) / 2;
    r.y = (client_height - r.height) / 2;
    return r;
}

}  // namespace qnb
