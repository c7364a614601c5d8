#!/usr/bin/env bash
# Installs the mingw-w64 cross tools and Wine, and builds the libraries the runtime links,
# static, for x86_64 Windows from Debian's source packages into the dependency cache
# (${QNB_DEPS_CACHE:-~/.cache/quenbit-deps}/windows, a link to the prefix of these versions).
# A second run finds the prefix complete and does nothing. cmake/toolchains/mingw-w64-x86_64.cmake
# builds against it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/deps/lib.sh"
toolchain=$root/cmake/toolchains/mingw-w64-x86_64.cmake
host=x86_64-w64-mingw32

bash "$root/scripts/install-deps.sh" windows
deps_prepare windows "$0" "$toolchain" "$root/cmake/toolchains/deps-prefix.cmake" \
  zlib:build_zlib libpng1.6:build_libpng libjpeg-turbo:build_libjpeg lzo2:build_lzo \
  libsdl2:build_sdl2 libsdl2-mixer:build_sdl2_mixer openssl:build_openssl lame:build_lame \
  ffmpeg:build_ffmpeg \
  googletest:build_googletest
deps_cmake=(cmake -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQNB_WINDOWS_PREFIX="$deps_prefix")
export PKG_CONFIG_LIBDIR=$deps_prefix/lib/pkgconfig PKG_CONFIG_PATH=

# The trimmed source has no win32/ folder, which its CMake and Makefile.gcc need.
build_zlib() {
  CC=$host-gcc-posix AR=$host-ar RANLIB=$host-ranlib CHOST=$host \
    ./configure --static --prefix="$deps_prefix"
  make -j"$deps_jobs" libz.a
  make install
}
build_libpng() {
  deps_cmake_install "${deps_libpng_options[@]}"
}
build_libjpeg() {
  deps_cmake_install -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
    -DREQUIRE_SIMD=ON -DCMAKE_ASM_NASM_COMPILER=nasm
}
build_lzo() {
  CC=$host-gcc-posix ./configure --host=$host --prefix="$deps_prefix" --disable-shared \
    --enable-static
  make -j"$deps_jobs"
  make install
}
build_sdl2() {
  deps_cmake_install -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}
build_sdl2_mixer() {
  deps_cmake_install "${deps_sdl2_mixer_options[@]}"
}
build_openssl() {
  ./Configure mingw64 --cross-compile-prefix=$host- no-shared no-tests \
    --prefix="$deps_prefix" --libdir=lib CC=gcc-posix CXX=g++-posix
  make -j"$deps_jobs" build_libs
  make install_dev
}
# The MP3 encoder, for the test suite's music fixtures (through FFmpeg, below).
build_lame() {
  CC=$host-gcc-posix ./configure --host=$host --prefix="$deps_prefix" --disable-shared \
    --enable-static --disable-frontend --disable-decoder
  make -j"$deps_jobs"
  make install
}
# The test suite writes its fixtures with the same libraries: movies (AVI, MJPEG pictures, PCM
# sound) and MP3 tones (the encoder through LAME), so those encoders and muxers come along.
build_ffmpeg() {
  ./configure --prefix="$deps_prefix" --enable-cross-compile --cross-prefix=$host- \
    --cc=$host-gcc-posix --cxx=$host-g++-posix --arch=x86_64 --target-os=mingw32 \
    --pkg-config-flags=--static --enable-w32threads \
    "${deps_ffmpeg_components[@]}" \
    --enable-encoder=mjpeg,pcm_s16le --enable-muxer=avi \
    --enable-libmp3lame --enable-encoder=libmp3lame --enable-muxer=mp3 \
    --extra-cflags=-I"$deps_prefix/include" --extra-ldflags=-L"$deps_prefix/lib"
  make -j"$deps_jobs"
  make install
}
build_googletest() {
  deps_cmake_install "${deps_googletest_options[@]}"
}

deps_build_all
