#!/usr/bin/env bash
# Builds Meridan into build/ of the checkout in Release form (installing the
# missing Debian build packages first) and starts it in its window in the
# directory this script was started from: that is where Meridan keeps
# MERIDAN.CFG, its temporary files and the printer spool files. Arguments go
# to the program: tools/run.sh FILE reads FILE at once after the start-up
# screen.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/tools/deps.sh"
meridan_install_missing
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DMERIDAN_TESTS=OFF >/dev/null
cmake --build "$root/build" -j"$(nproc)"
exec "$root/build/meridan" "$@"
