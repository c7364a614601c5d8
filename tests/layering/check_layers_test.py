#!/usr/bin/env python3
"""The layer check itself, on scratch trees: which includes it lets through and which it
fails, naming the file and line."""
import os
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402


class LayerCheck(unittest.TestCase):
    # (title, {path under runtime/: text}, the expected errors as "path:line" prefixes)
    CASES = [
        ("standard, SDL and the platform layer's headers are fine anywhere",
         {"core/timer.cpp": '#include <cstdio>\n#include <SDL.h>\n#include "runtime/os/clock.h"\n',
          "gfx2d/draw.h": '#include <vector>\n#include "runtime/core/timer.h"\n'},
         []),
        ("system headers outside the platform layer fail, each on its line",
         {"gfx2d/draw.cpp": '#include <cstdio>\n#include <unistd.h>\n',
          "core/timer.h": '#pragma once\n#include <sys/stat.h>\n',
          "net/sockets.cpp": '#include  < netinet/in.h >\n#  include <Windows.h>\n'},
         ["runtime/core/timer.h:2", "runtime/gfx2d/draw.cpp:2",
          "runtime/net/sockets.cpp:1", "runtime/net/sockets.cpp:2"]),
        ("the platform layer and the files named for a system may include them",
         {"os/clock_posix.cpp": '#include <time.h>\n#include <sys/prctl.h>\n',
          "os/native_file.h": '#include <fcntl.h>\n',
          "net/socket_sys_posix.cpp": '#include <poll.h>\n#include <arpa/inet.h>\n',
          "files/queries_linux.cpp": '#include <dirent.h>\n',
          "files/queries_win32.cpp": '#include <windows.h>\n',
          "files/queries_emscripten.cpp": '#include <emscripten/emscripten.h>\n'},
         []),
        ("a name that only contains a system's name is no system file",
         {"files/posix_paths.cpp": '#include <unistd.h>\n',
          "files/paths_posix_helpers.cpp": '#include <dirent.h>\n'},
         ["runtime/files/paths_posix_helpers.cpp:1", "runtime/files/posix_paths.cpp:1"]),
        ("only gl_api.h includes the OpenGL headers, whoever else asks",
         {"gl/gl_api.h": '#include <GL/gl.h>\n#include <GL/glext.h>\n',
          "gl/draw_queue_gl.cpp": '#include "runtime/gl/gl_api.h"\n#include <GL/gl.h>\n',
          "frame/display.cpp": '#include <SDL2/SDL_opengl.h>\n',
          "os/gl_loader_win32.cpp": '#include <GLES2/gl2.h>\n'},
         ["runtime/frame/display.cpp:1", "runtime/gl/draw_queue_gl.cpp:2", "runtime/os/gl_loader_win32.cpp:1"]),
        ("the platform layer is the floor: it uses no other folder",
         {"os/clock.cpp": '#include "runtime/core/timer.h"\n'},
         ["runtime/os/clock.cpp:1"]),
    ]

    def errors_for(self, files):
        with tempfile.TemporaryDirectory() as scratch:
            root = pathlib.Path(scratch)
            for name, text in files.items():
                path = root / "runtime" / name
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(text)
            return check_layers.include_errors(root)

    def test_cases(self):
        for title, files, expected in self.CASES:
            with self.subTest(title):
                errors = self.errors_for(files)
                self.assertEqual(len(errors), len(expected), errors)
                for error, where in zip(sorted(errors), expected):
                    self.assertTrue(error.startswith(where + ":"), f"{error!r} does not name {where}")

    def test_system_header_message_names_the_header_and_the_way_out(self):
        [error] = self.errors_for({"gfx2d/draw.cpp": "#include <dlfcn.h>\n"})
        self.assertIn("<dlfcn.h>", error)
        self.assertIn("runtime/os/", error)


if __name__ == "__main__":
    unittest.main()
