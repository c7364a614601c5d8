// Event handlers by name.
#include "runtime/frame/handler_table.h"

#include <cstring>

#include "runtime/core/diagnostics.h"

namespace qnb {

namespace {
// Null until set_handler_table runs; the table ends at the first entry whose routine is null.
const HandlerEntry* g_table = nullptr;
// -1 not looked up yet, 0 absent, 1 present.
int g_message_handler_state = -1;
HandlerRoutine g_message_handler = nullptr;
}  // namespace

void set_handler_table(const HandlerEntry* table) {
    g_table = table;
    // Makes the next message_handler call search the new table rather than return the old table's
    // routine.
    g_message_handler_state = -1;
    g_message_handler = nullptr;
}

HandlerRoutine find_handler(const char* name) {
    if (g_table == nullptr || name == nullptr) return nullptr;
    // Entries with a null name are skipped without ending the scan; the first match wins over
    // later duplicates.
    for (const HandlerEntry* entry = g_table; entry->routine != nullptr; ++entry) {
        if (entry->name != nullptr && std::strcmp(entry->name, name) == 0) return entry->routine;
    }
    return nullptr;
}

int call_handler_by_name(const char* name) {
    if (HandlerRoutine routine = find_handler(name)) {
        routine();
        return 1;
    }
    // Programs are not required to handle quitting or raw messages, so those stay quiet.
    if (name == nullptr || (std::strcmp(name, "QNB_ON_QUIT") != 0 &&
                            std::strcmp(name, "QNB_WIN32_MSG") != 0)) {
        // For example, a missing "QNB_ON_PAUSE" logs: CALLBYNAME "QNB_ON_PAUSE" *** failed ***.
        RtString report("CALLBYNAME \"");
        report.append(name ? name : "NULL");
        report.append("\" *** failed ***\n");
        debug_print(report);
    }
    return 0;
}

HandlerRoutine message_handler() {
    if (g_message_handler_state < 0) {
        g_message_handler = find_handler("QNB_WIN32_MSG");
        // State 0 caches absence too, so a program without the hook is searched only once.
        g_message_handler_state = g_message_handler ? 1 : 0;
    }
    return g_message_handler;
}

}  // namespace qnb
