// The process entry and engine_main.
#include "runtime/frame/program_entry.h"

#include <SDL.h>

#include <cstdio>

#include "runtime/core/last_error.h"
#include "runtime/core/program_end.h"
#include "runtime/frame/lifecycle.h"
#include "runtime/frame/startup.h"
#include "runtime/os/program_identity.h"

namespace qnb {

namespace {

// The line rebuilt from main's arguments, for systems that do not tell the process's own.
std::string g_argument_line;

void append_argument(std::string& line, const std::string& argument) {
    if (!line.empty()) line.push_back(' ');
    bool quote = argument.empty() || argument.find_first_of(" \t") != std::string::npos;
    if (quote) line.push_back('"');
    line += argument;
    if (quote) line.push_back('"');
}

}  // namespace

const char* command_tail(const char* command_line) {
    if (command_line == nullptr) return "";
    const char* at = command_line;
    if (*at == '"') {
        // A quoted name runs to the closing quote.
        ++at;
        while (*at != '\0' && *at != '"') ++at;
        if (*at == '"') ++at;
    } else {
        while (*at != '\0' && *at != ' ' && *at != '\t') ++at;
    }
    while (*at == ' ' || *at == '\t') ++at;
    return at;
}

std::string os_command_line() {
    std::string line;
    for (const std::string& argument : os::program_arguments()) append_argument(line, argument);
    return line;
}

int engine_main(ProgramInstance instance, ProgramInstance /*previous_instance*/,
                const char* /*command_tail*/, int show_command) {
    // 1. The whole command line.
    std::string line = os_command_line();
    command_line_string() = RtString(line.empty() ? g_argument_line : line);
    // 2. The program's settings and title.
    if (instance != nullptr) {
        apply_project_settings(instance->settings, instance->title);
        set_handler_table(instance->handlers);
    }
    // 3. Start the engine. A program without its window would run on with missing
    //    services, so a failed start is reported and ends here.
    if (!start_engine(instance, show_command, title_string().c_str())) {
        end_after_failed_start(SDL_GetError());
    }
    // 4. A clean last-error record and statement marker for the program.
    last_error().code = 0;
    last_error().line = 0;
    statement_marker() = 0;
    // 5. The program itself.
    int result = 0;
    if (instance != nullptr && instance->main_routine != nullptr) result = instance->main_routine();
    // 6. Every way out ends here.
    end_program();
    return result;
}

int run_program(int argc, char** argv, const ProgramDescription& program) {
    g_argument_line.clear();
    for (int i = 0; i < argc; ++i) append_argument(g_argument_line, argv[i] ? argv[i] : "");
    std::string line = os_command_line();
    if (line.empty()) line = g_argument_line;
    return engine_main(&program, nullptr, command_tail(line.c_str()), kDefaultShowCommand);
}

}  // namespace qnb
