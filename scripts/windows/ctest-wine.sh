#!/usr/bin/env bash
# Runs the tests of a Windows build folder under Wine, on a virtual display when there is none,
# with SDL's silent audio driver (Wine finds no sound device here). Exits with ctest's code.
# Usage: scripts/windows/ctest-wine.sh BUILD_FOLDER [ctest arguments...]
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 BUILD_FOLDER [ctest arguments...]" >&2; exit 2; }
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# The display comes first: Wine's desktop process binds to the display it starts on.
if [ -z "${QNB_WINE_ON_DISPLAY:-}" ]; then
  QNB_WINE_ON_DISPLAY=1 exec "$root/scripts/with-display.sh" "$0" "$@"
fi
build=$(cd "$1" && pwd)
shift

# A Wine prefix of its own, quiet, removed afterwards. Its server is started first and kept
# running: a server started by the first test would hold ctest's output pipe open, and ctest
# would wait for it.
work=$(mktemp -d)
export WINEPREFIX=$work/wine WINEDEBUG=-all
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$WINEPREFIX"
wineserver -p
wineboot -i >/dev/null 2>&1
# Without a window manager Wine reports a 1024 x 768 screen: a virtual desktop the size of the
# X screen gives programs (and fullscreen) the real one.
size=$(xdpyinfo 2>/dev/null | awk '/dimensions:/ {d = $2} END {print d}') || size=
if [ -n "$size" ]; then
  wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$size" /f >/dev/null 2>&1
fi

status=0
ctest --test-dir "$build" --no-tests=error "$@" || status=$?
exit $status
