// The console the program reads lines from and prints to.
#pragma once

namespace qnb::os {

// Makes sure standard input and output are usable: when whoever started the program closed
// them, they are attached to the controlling terminal, if there is one.
void attach_console();

}  // namespace qnb::os
