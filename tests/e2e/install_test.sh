#!/usr/bin/env bash
# cmake --install into a scratch prefix: the window program with the help
# text and the eclipse diagram beside it, the desktop entry naming the
# program and its icon, and the icon a 64 x 64 PNG.
#
#   install_test.sh BUILD_DIR
set -euo pipefail
build="$1"
fail() {
  echo "install_test: FAIL: $*" >&2
  exit 1
}
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >"$prefix/install.log" 2>&1 || fail "cmake --install failed: $(cat "$prefix/install.log")"
for file in bin/meridan bin/MERIDAN.TXT bin/MERI-ECL.PCX share/applications/meridan.desktop \
  share/icons/hicolor/64x64/apps/meridan.png; do
  [ -s "$prefix/$file" ] || fail "$file is not installed"
done
entry="$prefix/share/applications/meridan.desktop"
grep -qx 'Exec=meridan %f' "$entry" || fail "the desktop entry does not start meridan with the file"
grep -qx 'Icon=meridan' "$entry" || fail "the desktop entry does not name the icon"
grep -qx 'Type=Application' "$entry" || fail "the desktop entry is not an application"
[ "$("$prefix/bin/meridan" --version)" = " Meridan 0.90" ] || fail "the installed program does not run"
header="$(od -An -tx1 -N24 "$prefix/share/icons/hicolor/64x64/apps/meridan.png" | tr -d ' \n')"
[ "${header:0:16}" = 89504e470d0a1a0a ] || fail "the icon is not a PNG"
[ "${header:32:16}" = 0000004000000040 ] || fail "the icon is not 64 x 64 (IHDR ${header:32:16})"
echo "install_test: program, help text, eclipse diagram, desktop entry and icon installed"
