#!/usr/bin/env bash
# Makes Tovrelanquistum-windows-x86_64.zip: the music disk for 64-bit Windows, unpacked and
# double-clicked. It holds musicdisk.exe (static and stripped, no DLLs), its Media folder, a
# README.txt, the licence texts of every library linked in, and the sources that the licences
# of the copyleft libraries (FFmpeg and LAME: LGPL; LZO: GPL) ask to accompany the program.
# Usage: scripts/package-windows.sh [OUTPUT_FOLDER]   (default: the repository's root)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(cd "${1:-$root}" && pwd)
cd "$root"
build=$root/build-windows
cache=${QNB_DEPS_CACHE:-$HOME/.cache/quenbit-deps}
prefix=${QNB_WINDOWS_PREFIX:-$cache/windows}
name=Tovrelanquistum-windows-x86_64

bash scripts/windows/deps.sh
bash scripts/deps/configure.sh windows "$build"
(source scripts/windows/wine-session.sh && wine_session_start &&
 nice cmake --build "$build" -j"$(nproc)" --target musicdisk)

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
disk=$stage/$name
mkdir -p "$disk/licences" "$disk/source"

x86_64-w64-mingw32-strip -o "$disk/musicdisk.exe" "$build/app/musicdisk.exe"
# A program that needs a DLL beside it would not start from the unpacked zip on a clean machine.
unexpected=$(x86_64-w64-mingw32-objdump -p "$disk/musicdisk.exe" | awk '/DLL Name:/ {print $3}' |
             tr 'A-Z' 'a-z' | grep -vxf scripts/windows/system-dlls.txt || true)
[ -z "$unexpected" ] || { echo "musicdisk.exe needs DLLs Windows does not have: $unexpected" >&2; exit 1; }
cp -r "$build/app/Media" "$disk/Media"
rm -f "$disk/Media/.generated"
# Windows' own editor wants CRLF line ends.
VERSIONS=$(awk '$1 != "googletest" {printf "  %-16s %s\n", $1, $2}' \
             "$prefix/share/quenbit-deps/build-times.txt") \
  awk '{ print ($0 == "@VERSIONS@" ? ENVIRON["VERSIONS"] : $0) }' scripts/windows/README.txt.in |
  sed 's/$/\r/' >"$disk/README.txt"

# The licence texts come from the very source packages the libraries were built from: Debian's
# copyright file of each (every licence of the package, in full or by name) and the upstream
# licence files.
version_of() { awk -v p="$1" '$1 == p {print $2}' "$prefix/share/quenbit-deps/build-times.txt"; }
licence_files() {
  local package=$1; shift
  local version upstream debian_tar orig_tar
  version=$(version_of "$package")
  [ -n "$version" ] || { echo "no $package in $prefix" >&2; exit 1; }
  version=${version#*:}
  upstream=${version%-*}
  debian_tar=$(ls "$cache/sources/${package}_${version}".debian.tar.*)
  orig_tar=$(ls "$cache/sources/${package}_${upstream}".orig.tar.* | grep -v '\.asc$')
  mkdir -p "$disk/licences/$package" "$stage/x"
  tar -xf "$debian_tar" -C "$stage/x" debian/copyright
  mv "$stage/x/debian/copyright" "$disk/licences/$package/debian-copyright.txt"
  local file
  for file in "$@"; do
    tar -xf "$orig_tar" -C "$stage/x" --wildcards --no-anchored "*/$file" 2>/dev/null ||
      tar -xf "$orig_tar" -C "$stage/x" "$file"
    find "$stage/x" -type f -name "$(basename "$file")" -exec mv {} "$disk/licences/$package/$(basename "$file")" \; -quit
    rm -rf "$stage/x"/*
  done
}
licence_files libsdl2 LICENSE.txt
licence_files libsdl2-mixer LICENSE.txt
licence_files libpng1.6 LICENSE
licence_files libjpeg-turbo LICENSE.md README.ijg
licence_files zlib README
licence_files lzo2 COPYING
licence_files openssl LICENSE.txt
licence_files ffmpeg COPYING.LGPLv2.1 LICENSE.md
licence_files lame COPYING
# The C and C++ runtimes and the threads library of the compiler are linked in as well.
mkdir -p "$disk/licences/mingw-w64"
cp /usr/share/doc/mingw-w64-common/copyright "$disk/licences/mingw-w64/debian-copyright.txt"
mkdir -p "$disk/licences/gcc-runtime"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$disk/licences/gcc-runtime/debian-copyright.txt"

# The program's whole source with the scripts that build every library (so FFmpeg can be
# swapped for a changed one and the program linked again), and the source packages of the
# copyleft libraries, exactly as built.
git -C "$root" archive --format=tar.gz --prefix=quenbit/ -o "$disk/source/quenbit-source.tar.gz" HEAD
for package in ffmpeg lame lzo2; do
  version=$(version_of "$package")
  version=${version#*:}
  cp "$cache/sources/${package}_${version}.dsc" "$cache/sources/${package}_${version}".debian.tar.* \
     "$cache/sources/${package}_${version%-*}".orig.tar.* "$disk/source/"
done
rm -f "$disk/source/"*.asc

rm -f "$out/$name.zip"
(cd "$stage" && zip -qr -X "$out/$name.zip" "$name")
echo "$out/$name.zip ($(du -h "$out/$name.zip" | cut -f1))"
