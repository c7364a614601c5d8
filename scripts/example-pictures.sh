#!/usr/bin/env bash
# Makes the pictures of the examples in docs/examples/: builds the examples in a plain tree,
# runs each headless for a set number of frames and lets it save its own last frame. The
# download example fetches a file from a loopback HTTP server started here.
#
# Usage: scripts/example-pictures.sh [--build DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=build
[[ ${1:-} == --build ]] && build=$2
dir=$root/$build
out=$root/docs/examples
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
for src in "$root"/examples/*.cpp; do targets+=("example_$(basename "$src" .cpp)"); done
cmake --build "$dir" -j2 --target "${targets[@]}"
mkdir -p "$out"

scratch=$(mktemp -d /tmp/qnb-pictures-XXXXXX)
server_pid=
cleanup() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$scratch"; }
trap cleanup EXIT
export QUENBIT_NO_MESSAGE_BOX=1 TMPDIR=$scratch

picture() {  # NAME FRAMES [ARGS...]: the example's last frame becomes docs/examples/NAME.png
  local name=$1 frames=$2; shift 2
  QNB_EXAMPLE_FRAMES=$frames QNB_EXAMPLE_SHOT="$out/$name.png" \
    bash "$root/scripts/with-display.sh" "$dir/examples/example_$name" "$@" >/dev/null
  echo "docs/examples/$name.png"
}

picture hello_window 90
picture sprite_game 240
picture fonts_and_text 30
picture offscreen_screens 90
picture path_finding 10
picture pack_file 40

# The download shown part-way: 3 MB at 64 KB a frame are not through after 20 frames.
mkdir "$scratch/served"
head -c 3000000 /dev/urandom >"$scratch/served/album.zip"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$scratch/served" >/dev/null 2>&1 &
server_pid=$!
for _ in $(seq 1 50); do curl -s -o /dev/null "http://127.0.0.1:$port/" && break; sleep 0.1; done
picture download_progress 20 127.0.0.1 "$port" /album.zip
