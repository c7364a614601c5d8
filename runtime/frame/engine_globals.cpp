// The engine globals owned by the frame.
#include "runtime/frame/engine_globals.h"

namespace qnb {

ProjectSettings& project_settings() {
    static ProjectSettings settings;
    return settings;
}

void apply_project_settings(const ProjectSettings& settings, const char* title) {
    project_settings() = settings;
    title_string() = title ? title : "";
}

// Created on first use so that no start-up order between translation units matters.
RtString& command_line_string() {
    static RtString text;
    return text;
}

RtString& title_string() {
    static RtString text;
    return text;
}

RtString& caption_string() {
    static RtString text;
    return text;
}

FrameClock& frame_clock() {
    static FrameClock clock;
    return clock;
}

}  // namespace qnb
