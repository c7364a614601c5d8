# The libraries the runtime links, found the same way when the project is built and when a
# program uses an installed runtime (the installed QuenbitConfig.cmake includes this file).
# Finds quietly and leaves the names of whatever is missing in QNB_MISSING_DEPENDENCIES, so
# the project can stop with a clear message and the package can report itself not found.
# QNB_PKGCONFIG_MODULES names the same libraries for pkg-config (quenbit.pc).
set(QNB_MISSING_DEPENDENCIES "")
set(QNB_PKGCONFIG_MODULES "")

foreach(dependency Threads OpenGL PNG JPEG ZLIB)
  find_package(${dependency} QUIET)
  if(NOT ${dependency}_FOUND)
    list(APPEND QNB_MISSING_DEPENDENCIES ${dependency})
  endif()
endforeach()
# HTTPS downloads need OpenSSL 3 (TLS 1.2 at least, host-name checks).
find_package(OpenSSL 3 QUIET)
if(NOT OpenSSL_FOUND)
  list(APPEND QNB_MISSING_DEPENDENCIES OpenSSL)
endif()
list(APPEND QNB_PKGCONFIG_MODULES gl libpng libjpeg zlib openssl)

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
qnb_find_modules(SDL2_MIXER SDL2_mixer)
qnb_find_modules(LZO2 lzo2)
qnb_find_modules(FFMPEG libavformat libavcodec libswscale libswresample libavutil)
