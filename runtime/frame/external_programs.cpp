// Programs started and documents handed to the desktop, declared library functions bound,
// the console, all through the platform layer.
#include "runtime/frame/external_programs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/core/diagnostics.h"
#include "runtime/core/program_end.h"
#include "runtime/core/text_ops.h"
#include "runtime/frame/display.h"
#include "runtime/frame/lifecycle.h"
#include "runtime/frame/pause_events.h"
#include "runtime/os/console.h"
#include "runtime/os/dynamic_library.h"
#include "runtime/os/processes.h"

namespace qnb {

namespace {

// Programs started without waiting, reaped once they end so none is left a zombie.
std::vector<os::ProcessId>& started_programs() {
    // A function-local static, so the list exists on first use whatever the start-up order.
    static std::vector<os::ProcessId> pids;
    return pids;
}

// Splits a command line into words: blanks separate, double quotes group (and are removed).
std::vector<std::string> split_command_line(const char* text) {
    std::vector<std::string> words;
    std::string word;
    // A quote toggles quoting and also marks a word as started, so an empty pair still yields a
    // word: for a "b c" "" the words are a, b c and the empty string.
    bool quoted = false, in_word = false;
    for (const char* p = text; *p; ++p) {
        char c = *p;
        if (c == '"') {
            quoted = !quoted;
            in_word = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (in_word) words.push_back(word);
            word.clear();
            in_word = false;
        } else {
            word.push_back(c);
            in_word = true;
        }
    }
    if (in_word) words.push_back(word);
    return words;
}

void reap_finished() {
    auto& pids = started_programs();
    // The index advances only when nothing was erased, because erase moves the next pid into slot
    // i.
    for (size_t i = 0; i < pids.size();) {
        if (os::process_finished(pids[i])) pids.erase(pids.begin() + long(i));
        else ++i;
    }
}

// One registered declaration; slot points at the program's variable that receives the entry
// address and may be null.
struct Declaration {
    RtString module_name;
    RtString entry_name;
    void** slot;
};

std::vector<Declaration>& declarations() {
    static std::vector<Declaration> table;
    return table;
}

// The two vectors are parallel: handles[i] was opened for names[i].
struct LoadedModules {
    std::vector<os::Library> handles;
    std::vector<RtString> names;  // lower case, in loading order
};

LoadedModules& loaded_modules() {
    static LoadedModules modules;
    return modules;
}

// Where the system has no programs or libraries to offer (the browser), the log says so once.
void log_once_if_missing(bool available, bool& logged, const char* line) {
    // Logs only when the feature is missing, and at most once for each flag.
    if (available || logged) return;
    logged = true;
    write_log(line);
}

bool can_start_programs() {
    static bool logged = false;
    log_once_if_missing(os::can_start_processes(), logged, "Starting programs is not available on this system\n");
    return os::can_start_processes();
}

// The message is the prefix followed by the name; an attached debugger gets it with a line feed,
// and the log always gets it.
void report_declare_failure(const char* what, const RtString& name) {
    RtString text(what);
    text.append(name);
    if (debugger_attached()) debug_print(RtString(text).append("\n"));
    write_log_format("%s\n", text.c_str());
}

}  // namespace

int32_t start_program(RtString& command_line, int32_t wait, int32_t show, int32_t& exit_code) {
    (void)show;
    command_line.reserve(1024, true);
    exit_code = 0;
    reap_finished();
    OpenGLVoredura* d = display();
    // Remembers fullscreen so it can be restored once the program has been started or has ended.
    const bool was_fullscreen = d != nullptr && d->is_fullscreen != 0;
    if (was_fullscreen) set_windowed(*d);

    int32_t result = 0;
    // A pid of 0 means nothing was started, either because starting programs is unavailable or
    // because the start failed; any positive pid counts as started.
    os::ProcessId pid = can_start_programs() ? os::start_process(split_command_line(command_line.c_str())) : 0;
    if (pid > 0) {
        result = 1;
        command_line.recount();
        if (wait != 0) {
            exit_code = os::wait_for_process(pid);
        } else {
            started_programs().push_back(pid);
        }
    }
    // Touches the display only if the same display object is still current, so a display closed or
    // replaced meanwhile is left alone.
    if (d != nullptr && display() == d) {
        request_activation();
        if (was_fullscreen) set_fullscreen(*d);
    }
    return result;
}

void start_program_and_end(RtString command_line) {
    // The engine is shut down first; the program is then started without waiting, and the process
    // exits with 0 whether or not the start succeeded.
    shutdown_engine();
    int32_t code = 0;
    start_program(command_line, 0, 1, code);
    std::exit(0);
}

void open_document(const RtString& name) {
    // escape_quits decides whether handing over a document ends this program.
    const bool ends = escape_quits();
    if (ends) shutdown_engine();
    os::ProcessId pid = can_start_programs() ? os::hand_to_desktop(name.str()) : 0;
    if (pid > 0) {
        if (ends) {
            // The process is about to end: wait until the desktop has taken the document.
            os::wait_for_process(pid);
        } else {
            started_programs().push_back(pid);
        }
    }
    if (ends) end_program();
}

void close_program_handles() { reap_finished(); }

void register_declaration(const char* module_name, const char* entry_name, void** slot) {
    declarations().push_back({RtString(module_name), RtString(entry_name), slot});
}

void bind_declarations() {
    auto& table = declarations();
    if (table.empty()) return;
    write_log("Delay load DLLs\n");
    static bool libraries_logged = false;
    log_once_if_missing(os::can_load_libraries(), libraries_logged, "Loading libraries is not available on this system\n");
    LoadedModules& modules = loaded_modules();
    for (const Declaration& d : table) {
        // Modules are matched by lower-case name, so User32.DLL and user32.dll share one handle,
        // and only the first spelling is passed to open_library.
        RtString lower = to_lower(d.module_name);
        os::Library handle = nullptr;
        for (size_t i = 0; i < modules.names.size(); ++i)
            if (modules.names[i] == lower) handle = modules.handles[i];
        if (handle == nullptr) {
            handle = os::open_library(d.module_name.c_str());
            if (handle == nullptr) {
                report_declare_failure("DECLARE module not found: ", d.module_name);
                // A missing module leaves the slot untouched and moves on to the next declaration.
                continue;
            }
            modules.handles.push_back(handle);
            modules.names.push_back(lower);
        }
        void* entry = os::library_symbol(handle, d.entry_name.c_str());
        // A missing entry writes null into the slot before it is reported.
        if (d.slot != nullptr) *d.slot = entry;
        if (entry == nullptr) report_declare_failure("DECLARE entry not found: ", d.entry_name);
    }
}

void release_declared_modules() {
    LoadedModules& modules = loaded_modules();
    // Handles are closed in the order they were loaded.
    for (os::Library handle : modules.handles) os::close_library(handle);
    modules.handles.clear();
    modules.names.clear();
    // Clearing the declarations as well means a later bind_declarations does nothing until new
    // ones are registered.
    declarations().clear();
}

int32_t loaded_module_count() { return int32_t(loaded_modules().handles.size()); }

void open_console() {
    // Standard input and output may have been closed by whoever started us.
    os::attach_console();
}

RtString read_console_line() {
    char line[4096];
    // Both end of input and a read error give an empty string.
    if (std::fgets(line, sizeof line, stdin) == nullptr) return RtString();
    size_t n = std::strlen(line);
    // A line longer than 4095 characters arrives without its line feed, and the remainder comes
    // back from the next call.
    if (n > 0 && line[n - 1] == '\n') line[--n] = 0;
    return RtString(line, uint32_t(n));
}

}  // namespace qnb
