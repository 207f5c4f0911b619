#!/usr/bin/env bash
# Compiles the layers that know nothing of the machine (core, astro,
# analysis) for aarch64 with Debian's cross compiler, warnings as errors as
# in every build. The period searches' vector paths are for x86-64 only;
# elsewhere their extended-precision paths run.
#
#   tools/cross_build_aarch64.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/tools/deps.sh"
meridan_install_missing g++-aarch64-linux-gnu
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
count=0
for source in "$root"/core/*.cpp "$root"/astro/*.cpp "$root"/analysis/*.cpp; do
  aarch64-linux-gnu-g++ -std=c++20 -O2 -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers \
    -I"$root" -c "$source" -o "$out/$(basename "$source").o"
  count=$((count + 1))
done
echo "cross_build_aarch64: $count sources of core, astro and analysis compile for aarch64"
