# Sourced by the Windows scripts: gives the calling script a Wine prefix of its own, quiet, with
# its server started and the prefix initialised before any program runs, and removes both when
# the script exits. ctest started without a running server would wait for it on the output
# pipe it hands down.
# shellcheck shell=bash

wine_session_start() {
  wine_session_dir=$(mktemp -d /tmp/qnb-wine-XXXXXX)
  export WINEPREFIX=$wine_session_dir/prefix WINEDEBUG=-all
  # No dialog asks for Mono or Gecko: the programs need neither.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  mkdir -p "$WINEPREFIX"
  wineserver -p
  wineboot -i >/dev/null 2>&1
  trap wine_session_end EXIT
}

wine_session_end() {
  wineserver -k 2>/dev/null || true
  rm -rf "$wine_session_dir"
}
