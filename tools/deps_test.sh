#!/usr/bin/env bash
# Checks tools/deps.sh with stand-ins for the package tools on PATH: the
# tools' progress is shown only when the installation fails, and a failure
# is reported with the tools' own output and a non-zero status.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
stubs="$(mktemp -d)"
trap 'rm -rf "$stubs"' EXIT
fail() {
  echo "deps_test: FAIL: $*" >&2
  exit 1
}

# Every package counts as missing; apt-get talks a lot and then succeeds or
# fails as STUB_APT_FAILS says. sudo, if the tests run without root, just runs.
cat >"$stubs/dpkg-query" <<'STUB'
#!/bin/sh
exit 1
STUB
cat >"$stubs/apt-get" <<'STUB'
#!/bin/sh
for i in $(seq 200); do echo "Unpacking package $i ..."; done
[ "${STUB_APT_FAILS:-0}" = 1 ] && { echo "E: Unable to locate package" >&2; exit 100; }
exit 0
STUB
cat >"$stubs/sudo" <<'STUB'
#!/bin/sh
exec "$@"
STUB
chmod +x "$stubs"/*

run_install() { PATH="$stubs:$PATH" bash -c '. "$1/tools/deps.sh" && meridan_install_missing extra' deps "$root"; }

output="$(run_install 2>&1)" || fail "a successful installation reported a failure: $(head -3 <<<"$output")"
[ "$(printf '%s\n' "$output" | wc -l)" -eq 1 ] || fail "a successful installation printed more than one line: $(head -3 <<<"$output")"
grep -q "^Installing:.* extra$" <<<"$output" || fail "the one line does not name the packages: $(head -3 <<<"$output")"

set +e
output="$(STUB_APT_FAILS=1 run_install 2>&1)"
status=$?
set -e
[ "$status" -ne 0 ] || fail "a failed installation reported success"
grep -q "Unable to locate package" <<<"$output" || fail "a failed installation hid the tools' message"
grep -q "Unpacking package 200" <<<"$output" || fail "a failed installation hid the tools' progress"
echo "deps_test: installs are quiet, failures show the package tools' output"
