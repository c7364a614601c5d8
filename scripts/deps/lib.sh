# Shared by the cross dependency scripts (scripts/windows/deps.sh, scripts/web/deps.sh), which
# source it: the libraries are built from Debian's own source packages into a cache folder
# outside the tree, one prefix per target, named by the source versions and these scripts.
# shellcheck shell=bash

deps_cache_root=${QNB_DEPS_CACHE:-$HOME/.cache/quenbit-deps}
deps_sources_dir=$deps_cache_root/sources
deps_jobs=2
deps_sudo=()
[ "$(id -u)" -ne 0 ] && deps_sudo=(sudo)

deps_log() { echo "== $*"; }
deps_die() { echo "error: $*" >&2; exit 1; }

# Makes source packages fetchable: a deb-src twin of the system's own Debian source list, in a
# file of its own, so the system's list stays as it was. The archive is whatever the system
# already uses; nothing here names one.
deps_enable_sources() {
  local system_list=/etc/apt/sources.list.d/debian.sources
  local source_list=/etc/apt/sources.list.d/quenbit-deb-src.sources
  if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ &&
     ! grep -qs '^deb-src ' /etc/apt/sources.list; then
    [ -f "$system_list" ] || deps_die "no $system_list to derive a deb-src entry from"
    deps_log "adding deb-src entries ($source_list)"
    sed 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb-src/' "$system_list" |
      "${deps_sudo[@]}" tee "$source_list" >/dev/null
  fi
  # The source indexes arrive with the next update; look-ups before it find nothing.
  if [ -z "$(apt-cache showsrc --only-source zlib 2>/dev/null)" ]; then
    deps_log "apt-get update (source indexes)"
    "${deps_sudo[@]}" apt-get update -qq
  fi
}

# The versions of a source package the archive lists, newest first.
deps_source_versions() {
  local versions=() v i j t
  mapfile -t versions < <(apt-cache showsrc --only-source "$1" 2>/dev/null |
                          awk '/^Version:/ {print $2}' | sort -u)
  for ((i = 1; i < ${#versions[@]}; i++)); do
    for ((j = i; j > 0; j--)); do
      dpkg --compare-versions "${versions[j]}" gt "${versions[j-1]}" || break
      t=${versions[j]}; versions[j]=${versions[j-1]}; versions[j-1]=$t
    done
  done
  for v in "${versions[@]}"; do echo "$v"; done
}

deps_dsc_path() { echo "$deps_sources_dir/${1}_${2#*:}.dsc"; }

# Prints the version of source package $1 to build and makes sure its files are in the cache.
# The newest listed version wins, unless its files are not served (security updates' sources
# may be missing from the archive): then the next one is taken, and the miss is remembered so
# later runs do not ask again.
deps_fetch_source() {
  local name=$1 version unserved=$deps_sources_dir/unserved.txt
  mkdir -p "$deps_sources_dir"
  touch "$unserved"
  for version in $(deps_source_versions "$name"); do
    [ -f "$(deps_dsc_path "$name" "$version")" ] && { echo "$version"; return 0; }
    grep -qx "$name=$version" "$unserved" && continue
    if (cd "$deps_sources_dir" && apt-get source -qq --download-only "$name=$version") \
         >"$deps_sources_dir/$name.fetch.log" 2>&1; then
      rm -f "$deps_sources_dir/$name.fetch.log"
      echo "$version"
      return 0
    fi
    echo "$name=$version" >>"$unserved"
    echo "note: source $name $version is not served; trying an older version" >&2
  done
  deps_die "no version of source package $name could be fetched"
}

# Unpacks a fetched source package (Debian's patches applied) into directory $3.
deps_unpack() {
  local name=$1 version=$2 dest=$3
  rm -rf "$dest"
  dpkg-source --no-check -x "$(deps_dsc_path "$name" "$version")" "$dest" >/dev/null 2>&1 ||
    deps_die "could not unpack $name $version"
}

# deps_prepare TARGET SCRIPT... PACKAGE:FUNCTION...
# Sets deps_prefix (the target's prefix, named by the package versions and the content of
# the given scripts) and deps_version[PACKAGE]; deps_build_all later runs each FUNCTION, in
# the order given, to build its PACKAGE. Exits with one line when that prefix is already
# complete. A prefix without its stamp is the remains of a failed run and is wiped.
declare -A deps_version
deps_builds=()
deps_prepare() {
  local target=$1; shift
  local scripts=() packages=() arg
  for arg in "$@"; do
    if [ -f "$arg" ]; then
      scripts+=("$arg")
    else
      packages+=("${arg%%:*}")
      deps_builds+=("$arg")
    fi
  done
  deps_enable_sources
  local key_text="" p
  for p in "${packages[@]}"; do
    deps_version[$p]=$(deps_fetch_source "$p")
    key_text+="$p ${deps_version[$p]}"$'\n'
  done
  key_text+=$(cat "${scripts[@]}" "${BASH_SOURCE[0]}")
  local key
  key=$(printf '%s' "$key_text" | sha256sum | cut -c1-12)
  deps_target=$target
  deps_prefix=$deps_cache_root/$target-$key
  deps_stamp=$deps_prefix/share/quenbit-deps/complete
  if [ -f "$deps_stamp" ]; then
    ln -sfn "$(basename "$deps_prefix")" "$deps_cache_root/$target"
    echo "$target dependencies are up to date: $deps_prefix"
    exit 0
  fi
  rm -rf "$deps_prefix"
  mkdir -p "$deps_prefix/share/quenbit-deps"
  deps_work=$deps_cache_root/build-$target
  rm -rf "$deps_work"
  mkdir -p "$deps_work/logs"
  deps_times=$deps_prefix/share/quenbit-deps/build-times.txt
  : >"$deps_times"
  deps_log "building $target dependencies into $deps_prefix (logs: $deps_work/logs)"
  # Builds run gently, whatever they start inheriting it: the machine is shared.
  renice -n 10 -p $$ >/dev/null
}

# deps_build PACKAGE FUNCTION: unpacks PACKAGE into $src and runs FUNCTION there under nice,
# logged, and records how long it took.
deps_build() {
  local name=$1 fn=$2 version=${deps_version[$1]} start log
  log=$deps_work/logs/$name.log
  src=$deps_work/$name
  deps_log "$name $version"
  start=$(date +%s)
  deps_unpack "$name" "$version" "$src"
  # In the background and waited for, because errexit does not hold inside an if's condition.
  (cd "$src" && set -x && "$fn") >"$log" 2>&1 &
  if ! wait $!; then
    tail -n 30 "$log" >&2
    deps_die "$name failed; the whole log is $log"
  fi
  local seconds=$(($(date +%s) - start))
  printf '%-16s %-28s %4d s\n' "$name" "$version" "$seconds" | tee -a "$deps_times"
  rm -rf "$src"
}

# Builds every package deps_prepare was given, then finishes the prefix.
deps_build_all() {
  local entry
  for entry in "${deps_builds[@]}"; do
    deps_build "${entry%%:*}" "${entry#*:}"
  done
  deps_finish
}

# Marks the prefix complete (last, so that a failed run never looks finished), points the
# target's stable name at it and removes the target's older prefixes.
deps_finish() {
  local old
  for old in "$deps_cache_root/$deps_target"-*; do
    [ "$old" = "$deps_prefix" ] || [ ! -d "$old" ] || rm -rf "$old"
  done
  rm -rf "$deps_work"
  touch "$deps_stamp"
  ln -sfn "$(basename "$deps_prefix")" "$deps_cache_root/$deps_target"
  deps_log "$deps_target dependencies complete: $deps_prefix ($(du -sh "$deps_prefix" | cut -f1))"
}

# Configures, builds and installs the CMake project in the current folder into the prefix,
# static and optimised. The target script sets deps_cmake (the cmake command with its
# toolchain) before calling it.
deps_cmake_install() {
  "${deps_cmake[@]}" -S . -B qnb-build -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$deps_prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@"
  cmake --build qnb-build -j"$deps_jobs"
  cmake --install qnb-build
}

# Options both targets build their libraries with.
deps_libpng_options=(-DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF)
# Only what needs no further library: the built-in MP3, Ogg Vorbis, FLAC, WAV and MIDI decoders.
deps_sdl2_mixer_options=(
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF
  -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI_FLUIDSYNTH=OFF
  -DSDL2MIXER_FLAC_LIBFLAC=OFF -DSDL2MIXER_VORBIS=STB
)
deps_googletest_options=(-DCMAKE_CXX_STANDARD=20 -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON)

# What the movie player opens: the usual containers of movies with their picture and sound
# codecs, the parsers they need, and the scaler and resampler it converts through. Nothing
# else is built (no programs, devices, network, filters or encoders).
deps_ffmpeg_components=(
  --disable-everything --disable-autodetect --disable-programs --disable-doc
  --disable-network --disable-avdevice --disable-avfilter --disable-postproc
  --enable-static --disable-shared --enable-protocol=file
  --enable-demuxer=avi,mov,mpegps,mpegvideo,mp3,wav
  --enable-decoder=mjpeg,mpeg1video,mpeg2video,mpeg4,msmpeg4v3,h264
  --enable-decoder=pcm_s16le,pcm_u8,adpcm_ima_wav,adpcm_ms,mp2,mp3,aac
  --enable-parser=mjpeg,mpegvideo,mpeg4video,h264,mpegaudio,aac
  --enable-swscale --enable-swresample
)
