#!/usr/bin/env bash
# Builds Meridan with AddressSanitizer and UBSan into build-test/, runs the
# window program's smoke test under a virtual X display, then every unit and
# end-to-end test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/check_layers.sh
. tools/deps.sh
meridan_install_missing xvfb xauth imagemagick xdotool
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DMERIDAN_SANITIZE=ON >/dev/null
cmake --build build-test -j"$(nproc)"
# The idle-CPU figure itself belongs to a measurement on an optimised build;
# here the limit only catches a menu that keeps a core busy.
MERIDAN_IDLE_CPU_LIMIT=10 tools/sdl_smoke.sh build-test/meridan
cd build-test
ctest --output-on-failure -j"$(nproc)"
