# Build for the browser with Debian's Emscripten, against the libraries scripts/web/deps.sh
# builds into the dependency cache (its cache is frozen: there are no ports).
#   cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/emscripten-web.cmake
# QNB_WEB_PREFIX (variable or environment) names another prefix than the cache's.
# Emscripten's optimiser at -O1 and above needs NODE_PATH=/usr/share/nodejs in the environment
# of the build (set here for the configure step only).
if(NOT QNB_EMSCRIPTEN_ROOT)
  if(DEFINED ENV{EMSCRIPTEN_ROOT})
    set(QNB_EMSCRIPTEN_ROOT "$ENV{EMSCRIPTEN_ROOT}")
  else()
    set(QNB_EMSCRIPTEN_ROOT /usr/share/emscripten)
  endif()
endif()
# Test programs run under node; node 20's own fetch would shadow the one Emscripten brings.
find_program(QNB_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${QNB_NODE};--no-experimental-fetch")
include("${QNB_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")

include("${CMAKE_CURRENT_LIST_DIR}/deps-prefix.cmake")
qnb_deps_prefix(QNB_WEB_PREFIX web)
set(QNB_EMSCRIPTEN_ROOT "${QNB_EMSCRIPTEN_ROOT}" CACHE PATH "Emscripten's installed folder")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QNB_EMSCRIPTEN_ROOT)

# The prefix is searched before Emscripten's own tree, whose SDL2 package is a stub that asks
# for the SDL port, which the frozen cache cannot build.
list(PREPEND CMAKE_FIND_ROOT_PATH "${QNB_WEB_PREFIX}")
set(CMAKE_PREFIX_PATH "${QNB_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${QNB_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_ARGN --static)
set(ENV{NODE_PATH} /usr/share/nodejs)

# C++ exceptions are off by default in Emscripten; the runtime and the tests use them.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
