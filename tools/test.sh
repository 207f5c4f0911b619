#!/usr/bin/env bash
# Builds and tests Meridan:
# - a Release build of the two programs (what packagers and most users
#   build; like every build it must be free of warnings), whose window
#   program's idle cost is measured under a virtual X display;
# - a build with AddressSanitizer and UBSan into build-test/, whose window
#   program runs the whole smoke test (tools/sdl_smoke.sh), then every unit
#   and end-to-end test.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
meridan_install_missing xvfb xauth imagemagick xdotool
jobs="$(nproc)"
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DMERIDAN_TESTS=OFF >/dev/null
cmake --build build-release -j"$jobs"
MERIDAN_SMOKE_IDLE_ONLY=1 tools/sdl_smoke.sh build-release/meridan
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DMERIDAN_SANITIZE=ON >/dev/null
cmake --build build-test -j"$jobs"
# The sanitisers make the idle menu dearer; here the limit only catches a
# menu that keeps a core busy.
MERIDAN_IDLE_CPU_LIMIT=10 tools/sdl_smoke.sh build-test/meridan
cd build-test
ctest --output-on-failure -j"$jobs"
