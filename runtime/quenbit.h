// Quenbit runtime: the one header a program includes. Every command lives in namespace qnb
// under its own name; each subsystem's header below lists its commands.
#pragma once

#include "runtime/core/core.h"          // strings, last error, arrays, numbers, log, end, timer
#include "runtime/frame/frame.h"        // start-up, window, frame loop, events, programs
#include "runtime/files/files.h"        // file channels, memory and pack files, settings, platform
#include "runtime/gl/gl.h"              // the display object, cached OpenGL switches, flush
#include "runtime/gfx2d/gfx2d.h"        // sprites, image loading, drawing, fonts, screens
#include "runtime/audio/audio.h"        // music and sound effects
#include "runtime/input/input.h"        // keyboard, mouse, joysticks
#include "runtime/net/net.h"            // sockets, HTTP and HTTPS downloads
#include "runtime/pathfind/pathfind.h"  // grid path finding
#include "runtime/model3d/model3d.h"    // 3D model files
