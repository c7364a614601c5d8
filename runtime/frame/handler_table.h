// The program's event handlers, called by name: "QNB_ON_PAUSE", "QNB_ON_RESUME",
// "QNB_ON_QUIT" and the message hook "QNB_WIN32_MSG".
#pragma once

namespace qnb {

using HandlerRoutine = void (*)();

// One entry of the program's handler table; the table ends with a null routine.
struct HandlerEntry {
    HandlerRoutine routine;
    const char* name;
};

// Installs the program's table (nullptr: no handlers). Also forgets the cached message hook.
void set_handler_table(const HandlerEntry* table);
// The routine of the first entry whose name equals name exactly, or nullptr.
HandlerRoutine find_handler(const char* name);
// Calls the named handler: 1 when found and called, 0 otherwise (a missing handler is
// reported on the debug output, except "QNB_ON_QUIT" and "QNB_WIN32_MSG").
int call_handler_by_name(const char* name);
// The "QNB_WIN32_MSG" routine, looked up once on first use and cached; nullptr when absent.
HandlerRoutine message_handler();

}  // namespace qnb
