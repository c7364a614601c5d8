# The libraries the runtime links, found the same way when the project is built and when a
# program uses an installed runtime (the installed QuenbitConfig.cmake includes this file).
# Finds quietly and leaves the names of whatever is missing in QNB_MISSING_DEPENDENCIES, so
# the project can stop with a clear message and the package can report itself not found.
# QNB_PKGCONFIG_MODULES names the same libraries for pkg-config (quenbit.pc).
set(QNB_MISSING_DEPENDENCIES "")
set(QNB_PKGCONFIG_MODULES "")

# In the browser, WebGL comes with every program and the page's fetch does HTTPS: OpenGL and
# OpenSSL are not libraries there.
if(EMSCRIPTEN)
  set(qnb_system_dependencies Threads PNG JPEG ZLIB)
else()
  set(qnb_system_dependencies Threads OpenGL PNG JPEG ZLIB)
endif()
foreach(dependency ${qnb_system_dependencies})
  find_package(${dependency} QUIET)
  if(NOT ${dependency}_FOUND)
    list(APPEND QNB_MISSING_DEPENDENCIES ${dependency})
  endif()
endforeach()
if(EMSCRIPTEN)
  list(APPEND QNB_PKGCONFIG_MODULES libpng libjpeg zlib)
else()
  # HTTPS downloads need OpenSSL 3 (TLS 1.2 at least, host-name checks).
  find_package(OpenSSL 3 QUIET)
  if(NOT OpenSSL_FOUND)
    list(APPEND QNB_MISSING_DEPENDENCIES OpenSSL)
  endif()
  list(APPEND QNB_PKGCONFIG_MODULES gl libpng libjpeg zlib openssl)
endif()

find_package(PkgConfig QUIET)
if(NOT PKG_CONFIG_FOUND)
  list(APPEND QNB_MISSING_DEPENDENCIES pkg-config)
  return()
endif()

# One imported target PkgConfig::<prefix> per group; a consumer that made the same target
# itself keeps its own.
macro(qnb_find_modules prefix)
  list(APPEND QNB_PKGCONFIG_MODULES ${ARGN})
  if(NOT TARGET PkgConfig::${prefix})
    pkg_check_modules(${prefix} QUIET IMPORTED_TARGET ${ARGN})
    if(NOT ${prefix}_FOUND)
      list(APPEND QNB_MISSING_DEPENDENCIES ${ARGN})
    endif()
  endif()
endmacro()
qnb_find_modules(SDL2 sdl2)
# Our Windows programs keep their own main() and start as console programs, so tests and tools
# print where they were started: SDL's replacement entry (SDL2main, main renamed SDL_main) and
# the windowed subsystem are left out, and the runtime tells SDL its main is ready itself.
if(WIN32 AND TARGET PkgConfig::SDL2)
  foreach(property INTERFACE_LINK_LIBRARIES INTERFACE_LINK_OPTIONS INTERFACE_COMPILE_OPTIONS)
    get_target_property(values PkgConfig::SDL2 ${property})
    if(values)
      list(FILTER values EXCLUDE REGEX "SDL2main|^-mwindows$|^-Dmain=SDL_main$")
      set_target_properties(PkgConfig::SDL2 PROPERTIES ${property} "${values}")
    endif()
  endforeach()
  set_property(TARGET PkgConfig::SDL2 APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS SDL_MAIN_HANDLED)
endif()
# SDL2_mixer built by its CMake files (the Windows libraries) installs a package configuration
# and no pkg-config file: its static target stands in for the pkg-config one.
if(CMAKE_CROSSCOMPILING AND NOT TARGET PkgConfig::SDL2_MIXER)
  pkg_check_modules(SDL2_MIXER QUIET IMPORTED_TARGET SDL2_mixer)
  if(NOT SDL2_MIXER_FOUND)
    find_package(SDL2_mixer CONFIG QUIET)
    if(TARGET SDL2_mixer::SDL2_mixer-static)
      add_library(PkgConfig::SDL2_MIXER INTERFACE IMPORTED)
      target_link_libraries(PkgConfig::SDL2_MIXER INTERFACE SDL2_mixer::SDL2_mixer-static)
    endif()
  endif()
endif()
qnb_find_modules(SDL2_MIXER SDL2_mixer)
qnb_find_modules(LZO2 lzo2)
qnb_find_modules(FFMPEG libavformat libavcodec libswscale libswresample libavutil)
