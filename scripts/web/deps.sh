#!/usr/bin/env bash
# Installs Debian's Emscripten and node, and builds the libraries the runtime links, static,
# for the browser from Debian's source packages into the dependency cache
# (${QNB_DEPS_CACHE:-~/.cache/quenbit-deps}/web, a link to the prefix of these versions).
# Emscripten's cache is frozen (no ports), so everything is built here. OpenSSL is left out:
# the browser does TLS. A second run finds the prefix complete and does nothing.
# cmake/toolchains/emscripten-web.cmake builds against it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/deps/lib.sh"
toolchain=$root/cmake/toolchains/emscripten-web.cmake

bash "$root/scripts/install-deps.sh" web
deps_prepare web "$0" "$toolchain" "$root/cmake/toolchains/deps-prefix.cmake" \
  zlib:build_zlib libpng1.6:build_libpng libjpeg-turbo:build_libjpeg lzo2:build_lzo \
  libsdl2:build_sdl2 libsdl2-mixer:build_sdl2_mixer ffmpeg:build_ffmpeg \
  googletest:build_googletest
deps_cmake=(cmake -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQNB_WEB_PREFIX="$deps_prefix")
export PKG_CONFIG_LIBDIR=$deps_prefix/lib/pkgconfig PKG_CONFIG_PATH=
export NODE_PATH=/usr/share/nodejs

# The trimmed source lacks files its CMake build needs; its own configure works.
build_zlib() {
  emconfigure ./configure --static --prefix="$deps_prefix"
  emmake make -j"$deps_jobs" libz.a
  emmake make install
}
build_libpng() {
  deps_cmake_install "${deps_libpng_options[@]}"
}
# CMake's type-size checks fail under Emscripten, so the sizes are given (wasm32).
build_libjpeg() {
  deps_cmake_install -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF \
    -DSIZE_T=4 -DHAVE_SIZE_T=TRUE -DUNSIGNED_LONG=4 -DHAVE_UNSIGNED_LONG=TRUE
}
# Its configure cannot run test programs here; the sources need no configuration.
build_lzo() {
  mkdir -p qnb-objects "$deps_prefix/include/lzo" "$deps_prefix/lib/pkgconfig"
  ls src/*.c | xargs -P"$deps_jobs" -I{} sh -c 'emcc -O2 -Iinclude -Isrc -c {} -o qnb-objects/$(basename {} .c).o'
  emar rcs "$deps_prefix/lib/liblzo2.a" qnb-objects/*.o
  cp include/lzo/*.h "$deps_prefix/include/lzo/"
  sed -e "s|@prefix@|$deps_prefix|; s|@exec_prefix@|\${prefix}|; s|@libdir@|\${exec_prefix}/lib|" \
      -e "s|@includedir@|\${prefix}/include|; s|@PACKAGE_VERSION@|${deps_version[lzo2]%%-*}|" \
      -e "s|@LZO_LIBS@||" lzo2.pc.in >"$deps_prefix/lib/pkgconfig/lzo2.pc"
}
# No threads: they would need SharedArrayBuffer, which pages get only with special headers.
build_sdl2() {
  deps_cmake_install -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
}
build_sdl2_mixer() {
  deps_cmake_install "${deps_sdl2_mixer_options[@]}"
}
build_ffmpeg() {
  ./configure --prefix="$deps_prefix" --enable-cross-compile --target-os=none --arch=x86_32 \
    --disable-asm --disable-pthreads --disable-stripping \
    --cc=emcc --cxx=em++ --ar=emar --ranlib=emranlib --nm=emnm \
    "${deps_ffmpeg_components[@]}"
  make -j"$deps_jobs"
  make install
}
build_googletest() {
  deps_cmake_install "${deps_googletest_options[@]}" -Dgtest_disable_pthreads=ON
}

deps_build_all
