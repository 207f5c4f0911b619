#!/usr/bin/env bash
# Compiles every source file that does not need the window (all but the SDL
# back end and the window program) with Debian's aarch64 cross compiler, the
# flags of the real build, warnings as errors. Nothing is linked: this checks
# that the tree builds off x86-64, where long double is not the 80-bit format
# and the vector paths of the period searches are left out.
# Usage: tools/cross_build.sh [OUTDIR]   (default: build-aarch64)
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
meridan_install_missing g++-aarch64-linux-gnu
out="${1:-build-aarch64}"
mkdir -p "$out"
compiler=aarch64-linux-gnu-g++
flags=(-std=c++20 -O1 -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers -I. -I"$out")
# The font files need the tables the build converts from the font packages.
sources=$(ls core/*.cpp astro/*.cpp analysis/*.cpp observations/*.cpp plots/*.cpp output/*.cpp toolbox/*.cpp \
  shell/*.cpp platform/*.cpp | grep -v -e '^platform/sdl_' -e '^platform/font')
compile_one() {
  local source="$1" object
  object="$out/$(echo "$source" | tr / _).o"
  if ! $compiler "${flags[@]}" -c "$source" -o "$object" 2>"$object.log"; then
    echo "cross build: $source does not compile for aarch64:" >&2
    cat "$object.log" >&2
    return 1
  fi
}
export -f compile_one
export compiler out
export flags_text="${flags[*]}"
count=$(echo "$sources" | wc -w)
if ! echo "$sources" | tr ' ' '\n' | xargs -P "$(nproc)" -I{} bash -c 'flags=($flags_text); compile_one "$1"' _ {}; then
  echo "cross build: some of the $count files do not compile for aarch64" >&2
  exit 1
fi
echo "cross build: $count files compile for aarch64"
