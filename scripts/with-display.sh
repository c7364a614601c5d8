#!/usr/bin/env bash
# Runs a command with a display and an audio driver: when DISPLAY is unset (CI, servers) a
# virtual X server is started for the command's lifetime, and audio goes to SDL's dummy
# driver unless SDL_AUDIODRIVER says otherwise.
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display_number=$n; break; }
  done
  Xvfb ":$display_number" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
  for _ in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X$display_number" ] && break
    sleep 0.05
  done
  export DISPLAY=":$display_number"
fi
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
"$@"
