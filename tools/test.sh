#!/usr/bin/env bash
# Builds and tests Meridan:
# - the package installer's own check (tools/deps_test.sh), the layer
#   check (tools/check_layers.sh) and the aarch64 cross compile of the tree
#   (tools/cross_build.sh);
# - the Release build of the two programs into build/, as tools/run.sh
#   makes it (what packagers and most users build; like every build it must
#   be free of warnings): tools/run.sh must start the window in the caller's
#   directory, and the idle window's cost is measured;
# - a build with AddressSanitizer and UBSan into build-test/, whose window
#   program runs the whole smoke test (tools/sdl_smoke.sh), then every unit
#   and end-to-end test.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
tools/deps_test.sh
tools/check_layers.sh
tools/cross_build.sh build-aarch64
. tools/deps.sh
meridan_install_missing xvfb xauth imagemagick xdotool
jobs="$(nproc)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DMERIDAN_TESTS=OFF >/dev/null
cmake --build build -j"$jobs"

# tools/run.sh from another directory: the program keeps its settings there,
# not in the checkout.
caller="$(mktemp -d)"
had_settings=0
[ -e "$root/MERIDAN.CFG" ] && had_settings=1
xvfb-run -a bash -c '
  cd "$1" || exit 1
  bash "$2/tools/run.sh" >/dev/null 2>&1 &  # run.sh becomes the program
  pid=$!
  timeout 30 xdotool search --sync --name "^Meridan$" >/dev/null
  sleep 1
  kill -TERM "$pid"
  wait "$pid"' run_check "$caller" "$root" || { echo "test: the program started by tools/run.sh did not end cleanly" >&2; exit 1; }
[ -s "$caller/MERIDAN.CFG" ] || { echo "test: tools/run.sh did not run the program in the caller's directory" >&2; exit 1; }
[ "$had_settings" = 1 ] || [ ! -e "$root/MERIDAN.CFG" ] || { echo "test: tools/run.sh wrote MERIDAN.CFG into the checkout" >&2; exit 1; }
rm -rf "$caller"
echo "test: tools/run.sh starts the program in the caller's directory"

MERIDAN_SMOKE_IDLE_ONLY=1 MERIDAN_IDLE_SECONDS=20 tools/sdl_smoke.sh build/meridan
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DMERIDAN_SANITIZE=ON >/dev/null
cmake --build build-test -j"$jobs"
# The sanitisers make the idle menu dearer; here the limit only catches a
# menu that keeps a core busy.
MERIDAN_IDLE_CPU_LIMIT=10 tools/sdl_smoke.sh build-test/meridan
cd build-test
ctest --output-on-failure -j"$jobs"
