#!/usr/bin/env bash
# Sets up everything, builds and starts the music disk. On a machine without a display it
# runs on a virtual display with silent audio and writes screenshots into a folder it names.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh
bash scripts/build.sh build -DQNB_BUILD_TESTS=OFF -DQNB_BUILD_BENCH=OFF

program="$root/build/app/musicdisk"
if [ -n "${DISPLAY:-}" ]; then
  exec "$program" "$@"
fi

# No display (CI, a server): a virtual one, SDL's silent audio driver, and the disk saves what
# it shows every few seconds.
shots="$root/screenshots"
rm -rf "$shots"
mkdir -p "$shots"
export QNB_SCREENSHOT_DIR="$shots"
export QNB_SCREENSHOT_SECONDS="${QNB_SCREENSHOT_SECONDS:-3}"
export QUENBIT_NO_MESSAGE_BOX=1
echo "No display found: the disk plays on a virtual display with silent audio."
echo "Screenshots every ${QNB_SCREENSHOT_SECONDS} s go to: $shots (Ctrl+C ends the disk)"
exec bash scripts/with-display.sh "$program" "$@"
