#!/usr/bin/env bash
# Builds Meridan with AddressSanitizer and UBSan into build-test/ and runs
# every unit and end-to-end test.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
meridan_install_missing
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DMERIDAN_SANITIZE=ON >/dev/null
cmake --build build-test -j"$(nproc)"
cd build-test
ctest --output-on-failure -j"$(nproc)"
