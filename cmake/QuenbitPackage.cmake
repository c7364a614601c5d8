# `cpack -G DEB` in the build folder: one Debian package holding what `cmake --install`
# installs, under /usr. The package depends on the development packages of the libraries
# the runtime links, since a program linking the static runtime needs their headers and
# libraries too (these are the runtime's share of scripts/install-deps.sh).
set(CPACK_PACKAGE_NAME libquenbit-dev)
set(CPACK_PACKAGE_VENDOR "Quenbit")
set(CPACK_PACKAGE_CONTACT "Quenbit maintainers <maintainers@quenbit.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Quenbit 2D game runtime: static library, headers and pack tool")
set(CPACK_PACKAGE_DESCRIPTION
    "A C++20 2D game runtime: window and OpenGL display, a 60 fps frame loop, sprites, \
image decoders, bitmap fonts, offscreen screens, music and sound effects, input, files \
with pack files, settings files, sockets with HTTP and HTTPS downloads, grid path finding. Use it with \
find_package(Quenbit) (target Quenbit::quenbit) or pkg-config --static quenbit.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
# Strips the installed programs (packtool); static libraries keep their symbols.
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsdl2-dev, libsdl2-mixer-dev, libgl-dev, libpng-dev, libjpeg62-turbo-dev | libjpeg-dev, \
zlib1g-dev, liblzo2-dev, libavformat-dev, libavcodec-dev, libswscale-dev, libswresample-dev, \
libavutil-dev, libssl-dev, pkg-config")
include(CPack)
