// The texts of the disk's two scrollers.
#pragma once

#include <string>

namespace mediagen {

// "greetscr.txt": the closing greetings and credits.
std::string greetings_text();
// "test.txt": the second scroller, started with F.
std::string second_scroller_text();

}  // namespace mediagen
