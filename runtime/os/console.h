// The console the program reads lines from and prints to.
#pragma once

namespace qnb::os {

// Makes sure standard input and output are usable: when whoever started the program closed
// them, they are attached to the controlling terminal, if there is one.
void attach_console();
// Where the log file is out of the user's reach (the browser's virtual file system), its text
// also goes to the console the user can open; elsewhere nothing happens.
void mirror_log_text(const char* text);

}  // namespace qnb::os
