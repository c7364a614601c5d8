// The greetings scroller: a text file rising over a darkened picture.
#pragma once

#include "runtime/core/rt_string.h"

namespace qnb::disk {

// Scrolls the file's lines (up to the first empty line, at most 256) over the picture until
// the last line has left the screen or F is pressed. Returns 0; a missing file returns at once.
int run_greetings(const RtString& text_file, const RtString& background_file);

}  // namespace qnb::disk
