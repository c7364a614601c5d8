#!/usr/bin/env python3
"""Checks that the folders under runtime/ include only the folders below them, and that only
the platform layer includes the system's own headers.

Reads every '#include "runtime/..."' line of runtime/**/*.{h,cpp} and fails, naming the file
and line, when a folder includes a folder it may not use. It also fails on an include of a
system header (<unistd.h>, <sys/...>, <windows.h>, ...) outside runtime/os/ and the files
named for a system (*_posix, *_linux, *_win32, *_emscripten), and on an include of the
system's OpenGL headers anywhere but runtime/gl/gl_api.h. The order of the house is written
once, here. Usage: check_layers.py [repository root]
"""
import pathlib
import re
import sys

# From the ground up: each folder and the folders it may use. A folder may use only folders
# listed before it, so the table itself cannot hide a cycle.
LAYERS = [
    # folder     may use                                         what it holds
    ("os",       [],                                              "the platform layer: clock, native files, crash-safe replace, processes, libraries"),
    ("core",     ["os"],                                          "values and ground services: strings, arrays, last error, numbers, log, program end, timer"),
    ("files",    ["os", "core"],                                  "file channels, memory and pack files, settings files, platform information"),
    ("gl",       ["os", "core"],                                  "the display object (window handle, OpenGL context), cached GL switches, entry points, draw queue"),
    ("gfx2d",    ["os", "core", "files", "gl"],                   "sprites, image decoders, drawing, fonts, offscreen screens"),
    ("net",      ["os", "core", "files"],                         "sockets, name resolution, HTTP download"),
    ("pathfind", ["os", "core"],                                  "grid path finding"),
    ("model3d",  ["os", "core", "files"],                         "the 3D model file format"),
    ("input",    ["os", "core", "files", "gl", "gfx2d"],          "keyboard, mouse, joysticks, listeners of the window's events"),
    ("audio",    ["os", "core", "files", "gl", "gfx2d", "input"], "music, sound effects, movies"),
    ("frame",    ["os", "core", "files", "gl", "gfx2d", "net", "pathfind", "model3d", "input", "audio"],
                                                                  "the roof: start-up and shutdown, window, events, frame loop, pause and waits"),
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s+<([^>]+)>')

# The folder whose every file may include the system's headers.
PLATFORM_FOLDER = "os"
# Elsewhere only files named for a system may: name_posix.cpp, name_win32.h, ...
SYSTEM_SUFFIXES = ("_posix", "_linux", "_win32", "_emscripten")
# Headers one system has and another has not. The C and C++ standard headers, SDL and the
# libraries every system builds with are not among them.
SYSTEM_HEADERS = {
    "unistd.h", "poll.h", "netdb.h", "dlfcn.h", "spawn.h", "dirent.h", "fcntl.h", "ifaddrs.h",
    "pthread.h", "pwd.h", "grp.h", "termios.h", "sched.h", "semaphore.h", "syslog.h", "glob.h",
    "libgen.h", "utime.h", "wait.h", "ucontext.h", "strings.h",
    "windows.h", "winsock2.h", "ws2tcpip.h", "io.h", "direct.h", "process.h", "shlobj.h",
    "emscripten.h",
}
SYSTEM_HEADER_FOLDERS = ("sys/", "arpa/", "netinet/", "net/", "linux/", "emscripten/", "mach/")


# The one file that includes the system's OpenGL headers: everything above OpenGL 1.1 is
# fetched by name there, so no other file may see a declaration it would call unfetched.
GL_API_HEADER = "gl/gl_api.h"
GL_HEADER_FOLDERS = ("GL/", "GLES/", "GLES2/", "GLES3/", "EGL/", "KHR/", "OpenGL/")
GL_HEADERS = {"SDL_opengl.h", "SDL_opengles.h", "SDL_opengles2.h", "SDL_opengl_glext.h"}


def is_gl_header(name):
    name = name.strip()
    base = name.split("/")[-1]
    return name.startswith(GL_HEADER_FOLDERS) or base in GL_HEADERS


def is_system_header(name):
    name = name.strip()
    return name.lower() in SYSTEM_HEADERS or name.startswith(SYSTEM_HEADER_FOLDERS)


def may_include_system_headers(parts):
    return parts[0] == PLATFORM_FOLDER or pathlib.PurePath(parts[-1]).stem.endswith(SYSTEM_SUFFIXES)


def table_errors():
    seen = set()
    errors = []
    for folder, uses, _ in LAYERS:
        for used in uses:
            if used not in seen:
                errors.append(f"layer table: {folder} uses {used}, which is not below it")
        seen.add(folder)
    return errors


def include_errors(root):
    allowed = {folder: set(uses) for folder, uses, _ in LAYERS}
    runtime = root / "runtime"
    errors = []
    for path in sorted(runtime.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        relative = path.relative_to(root)
        parts = path.relative_to(runtime).parts
        if len(parts) == 1:
            continue  # runtime/quenbit.h, the program's one header, sits above every folder
        folder = parts[0]
        if folder not in allowed:
            errors.append(f"{relative}: the folder runtime/{folder} is not in the layer table of {__file__}")
            continue
        system_allowed = may_include_system_headers(parts)
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            system = SYSTEM_INCLUDE.match(line)
            if system and is_gl_header(system.group(1)) and "/".join(parts) != GL_API_HEADER:
                errors.append(f"{relative}:{number}: OpenGL header <{system.group(1).strip()}> outside runtime/{GL_API_HEADER} "
                              f"(include \"runtime/{GL_API_HEADER}\" instead)")
                continue
            if system and not system_allowed and is_system_header(system.group(1)):
                errors.append(f"{relative}:{number}: system header <{system.group(1)}> outside runtime/{PLATFORM_FOLDER}/ "
                              f"(move the call into the platform layer, or into a file named *_posix, *_linux, *_win32 or *_emscripten)")
                continue
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            if not target.startswith("runtime/"):
                # Quoted includes name the project's headers from the repository root.
                errors.append(f"{relative}:{number}: include \"{target}\" by its path from the root (runtime/...)")
                continue
            target_parts = target.split("/")
            if len(target_parts) < 3:
                errors.append(f"{relative}:{number}: {folder} may not include {target}, the program's header above every folder")
                continue
            used = target_parts[1]
            if used == folder or used in allowed[folder]:
                continue
            may = ", ".join(sorted(allowed[folder])) or "nothing"
            errors.append(f"{relative}:{number}: {folder} may not include {target} ({folder} may use: {may})")
    return errors


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
    errors = table_errors() + include_errors(root)
    for error in errors:
        print(error)
    if errors:
        print(f"{len(errors)} include(s) out of place")
        return 1
    print("runtime layers: every include looks down, only the platform layer includes system headers, and only gl_api.h the OpenGL ones")
    return 0


if __name__ == "__main__":
    sys.exit(main())
