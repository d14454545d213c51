#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2, SDL2_image, SDL2_mixer,
# SDL2_ttf, FreeType, HarfBuzz, FriBidi, zlib, pugixml; nlohmann-json's
# headers) to
# WebAssembly from Debian's source packages, with only the features the app
# uses, into a cache folder keyed by the packages' versions and this script.
# Prints the folder (the prefix to configure the web build with).
#
# Usage: web-deps.sh        (MIRABELT_WEB_DEPS overrides the cache's root)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache_root=${MIRABELT_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/mirabelt/web-deps}
jobs=${MIRABELT_JOBS:-$(nproc)}
export NODE_PATH=/usr/share/nodejs   # Debian's acorn, for emcc's JavaScript passes

sources=(libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf freetype harfbuzz fribidi zlib pugixml)

say() { echo "web-deps: $*" >&2; }

# apt-get source needs a deb-src entry for the suites the machine installs from.
ensure_deb_src() {
  if apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'; then return; fi
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  local src=/etc/apt/sources.list.d/debian.sources
  if [ -f "$src" ]; then
    sed 's/^Types: deb$/Types: deb-src/' "$src" | $sudo tee /etc/apt/sources.list.d/mirabelt-deb-src.sources >/dev/null
  else
    grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      $sudo tee /etc/apt/sources.list.d/mirabelt-deb-src.list >/dev/null
  fi
  say "added a deb-src entry; apt-get update"
  $sudo apt-get update -q >/dev/null
}

ensure_deb_src
versions=""
for p in "${sources[@]}"; do
  v=$(apt-cache showsrc "$p" | awk '/^Version:/ {print $2; exit}')
  [ -n "$v" ] || { say "no source package $p"; exit 1; }
  versions+="$p=$v "
done
key=$( (echo "$versions"; cat "$0"; emcc --version | head -1) | sha256sum | cut -c1-16)
prefix="$cache_root/$key"
if [ -f "$prefix/.done" ]; then
  echo "$prefix"
  exit 0
fi

say "building into $prefix ($versions)"
rm -rf "$prefix"
work="$prefix/.work"
mkdir -p "$work" "$prefix/include" "$prefix/lib"
cd "$work"
apt-get source -q "${sources[@]}" >/dev/null 2>"$work/apt-source.log" || {
  cat "$work/apt-source.log" >&2
  exit 1
}
srcdir() { find "$work" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

# One CMake project: configure with emcmake, build, install into the prefix.
build() {
  local name=$1 dir=$2; shift 2
  say "$name"
  emcmake cmake -S "$dir" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.log" 2>&1 || { tail -40 "$work/$name.log" >&2; exit 1; }
  cmake --build "$work/build-$name" -j "$jobs" >>"$work/$name.log" 2>&1 || { tail -40 "$work/$name.log" >&2; exit 1; }
  cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 || { tail -40 "$work/$name.log" >&2; exit 1; }
}

# zlib's CMake file makes two libz.a on a platform without shared libraries:
# its C files, compiled directly (without the gz* file functions, which the
# engine does not use).
say zlib
zsrc=$(srcdir zlib)
mkdir -p "$work/build-zlib"
(cd "$work/build-zlib" &&
  for f in adler32 compress crc32 deflate infback inffast inflate inftrees trees uncompr zutil; do
    emcc -Os -c "$zsrc/$f.c" -o "$f.o"
  done && emar rcs "$prefix/lib/libz.a" ./*.o)
cp "$zsrc/zlib.h" "$zsrc/zconf.h" "$prefix/include/"
build pugixml "$(srcdir pugixml)" -DPUGIXML_BUILD_TESTS=OFF
# FreeType's gzip support on the zlib above (its own copy would clash with it).
build freetype "$(srcdir freetype)" -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" \
  -DZLIB_INCLUDE_DIR="$prefix/include" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build harfbuzz "$(srcdir harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF \
  -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_BUILD_TESTS=OFF
# SDL itself: the emscripten video (WebGL) and audio (Web Audio) drivers, no
# threads (a static file server gives no SharedArrayBuffer).
build sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
  -DSDL_THREADS=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF
build sdl2-image "$(srcdir libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF \
  -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
build sdl2-mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON \
  -DSDL2MIXER_OGG=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVPACK=OFF
build sdl2-ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON

# FriBidi's tables come generated with its source: its C files, compiled
# directly, and its headers.
say fribidi
fsrc=$(srcdir fribidi)/lib
sed -e 's/@configure_input@/generated/' -e 's/@PACKAGE@/fribidi/' -e 's/@PACKAGE_NAME@/GNU FriBidi/' \
  -e 's/@PACKAGE_BUGREPORT@//' -e 's/@FRIBIDI_VERSION@/1.0.8/' -e 's/@FRIBIDI_MAJOR_VERSION@/1/' \
  -e 's/@FRIBIDI_MINOR_VERSION@/0/' -e 's/@FRIBIDI_MICRO_VERSION@/8/' -e 's/@FRIBIDI_INTERFACE_VERSION@/4/' \
  -e 's/@SIZEOF_INT@/4/' -e 's/@FRIBIDI_MSVC_BUILD_PLACEHOLDER@//' "$fsrc/fribidi-config.h.in" >"$fsrc/fribidi-config.h"
mkdir -p "$work/build-fribidi" "$prefix/include/fribidi"
(cd "$work/build-fribidi" &&
  for f in "$fsrc"/*.c; do
    emcc -Os -DHAVE_STRINGIZE -DFRIBIDI_LIB_STATIC -DHAVE_STDLIB_H -DHAVE_STRING_H -DHAVE_MEMORY_H \
      -DHAVE_STRINGS_H -I"$fsrc" -c "$f" -o "$(basename "$f" .c).o"
  done && emar rcs "$prefix/lib/libfribidi.a" ./*.o)
cp "$fsrc"/fribidi*.h "$prefix/include/fribidi/"

# nlohmann-json is header-only: Debian's headers, without the rest of /usr/include.
cp -r /usr/include/nlohmann "$prefix/include/"
rm -rf "$work"
touch "$prefix/.done"
say "done"
echo "$prefix"
