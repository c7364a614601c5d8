#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the benchmarks and the tools need.
# This is the only place packages are named. Quiet and idempotent: it does nothing when
# everything is already installed.
# Usage: scripts/install-deps.sh [windows|web]
#   no argument: the native Linux build and its tests
#   windows:     the mingw-w64 cross tools and Wine, to build and run the Windows program
#   web:         Emscripten and node, to build and run the browser program
set -euo pipefail

group=${1:-linux}
case "$group" in
linux) packages=(
  # toolchain and test frameworks
  build-essential cmake pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  # window, display, audio
  libsdl2-dev libsdl2-mixer-dev libgl-dev libgl1-mesa-dri mesa-utils
  # image and compression libraries
  libpng-dev libjpeg62-turbo-dev zlib1g-dev liblzo2-dev
  # movies (FFmpeg's libraries)
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  # MP3 encoding for the generated album and the audio test fixtures
  libmp3lame-dev
  # TLS for HTTPS downloads, and the system's CA store they trust
  libssl-dev openssl ca-certificates
  # headless display and end-to-end driving of the window
  xvfb xauth xdotool x11-utils
  # fuzzing (libFuzzer) with clang
  clang libclang-rt-14-dev
  # peers and reference programs for tests and benchmarks
  python3 curl lzop libjpeg-turbo-progs procps
) ;;
windows) packages=(
  # the -posix compilers: the -win32 ones lack std::mutex and std::thread
  build-essential cmake pkg-config perl make
  mingw-w64 gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix
  # assembler for libjpeg-turbo's SIMD code and FFmpeg
  nasm
  # runs the Windows programs and their tests here
  wine wine64
  # source packages are fetched and unpacked with apt-get source and dpkg-source
  dpkg-dev xz-utils
  # tests on a virtual display, the disk driven from outside, the zip for Windows users
  xvfb xauth xdotool x11-utils git zip
) ;;
web) packages=(
  # Debian's Emscripten has no ports: every library is built from source with it
  build-essential cmake pkg-config make
  emscripten nodejs
  # Emscripten's optimiser passes at -O1 and above load acorn from NODE_PATH
  node-acorn
  dpkg-dev xz-utils
  # the browser the web tests drive (headless, WebGL on its software renderer)
  chromium
) ;;
*) echo "usage: $0 [windows|web]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
echo "installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
