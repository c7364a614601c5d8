// Where a movie is drawn: its natural size scaled to fit the window, centred.
#pragma once

namespace qnb {

struct MovieRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// scale = min(client width / source width, client height / source height); the size is the
// source size times scale (truncated), centred in the client area. Empty for empty sizes.
MovieRect fit_movie(int source_width, int source_height, int client_width, int client_height);

}  // namespace qnb
