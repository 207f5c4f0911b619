#!/usr/bin/env bash
# Builds Meridan into build/ and starts it in its window.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
meridan_install_missing
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMERIDAN_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
exec build/meridan
