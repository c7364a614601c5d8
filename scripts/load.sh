#!/usr/bin/env bash
# Load checks that take minutes, so they stay out of the test suite. Builds the two load
# programs in a plain optimised tree and runs them, printing their figures:
#   sockets: the whole 1024-slot socket table opened and closed on loopback in a loop
#            (default 60 s); open descriptors and resident memory must not grow.
#   frames:  the frame loop at 60 fps with sprite, line, rectangle and text draws and a texture
#            reloaded every second (default 600 s); resident memory must not grow after warm-up.
#
# Usage: scripts/load.sh [--build DIR] [--sockets SECONDS] [--frames SECONDS] [sockets|frames...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=build
socket_seconds=60
frame_seconds=600
checks=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --build) build=$2; shift 2 ;;
    --sockets) socket_seconds=$2; shift 2 ;;
    --frames) frame_seconds=$2; shift 2 ;;
    -h|--help) sed -n 2,10p "$0"; exit 0 ;;
    *) checks+=("$1"); shift ;;
  esac
done
[[ ${#checks[@]} -gt 0 ]] || checks=(sockets frames)
dir=$root/$build
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQNB_BUILD_BENCH=ON >/dev/null
cmake --build "$dir" -j"$(nproc)" --target bench_net_socket_load bench_frame_loop_load

export QUENBIT_NO_MESSAGE_BOX=1
# In a sanitized tree, freed memory must not sit in quarantine, or it reads as growth.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:quarantine_size_mb=0:thread_local_quarantine_size_kb=0}
status=0
for check in "${checks[@]}"; do
  case $check in
    sockets)
      echo "== sockets: 1024 slots opened and closed for ${socket_seconds}s"
      "$dir/bench/bench_net_socket_load" "$socket_seconds" || status=1 ;;
    frames)
      echo "== frames: 60 fps for ${frame_seconds}s"
      bash "$root/scripts/with-display.sh" "$dir/bench/bench_frame_loop_load" "$frame_seconds" || status=1 ;;
    *) echo "unknown check: $check" >&2; status=2 ;;
  esac
done
exit $status
