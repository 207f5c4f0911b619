#!/usr/bin/env bash
# The window's drop event under a virtual X display: a file dropped on the
# window at the main menu starts the reading dialog for it. The drop comes
# through SDL's own event queue (the back end's MERIDAN_TEST_DROP hook); the
# pick list's Down and Enter are typed through the X server; a SIGTERM at
# the star's question then ends the program through its shutdown, which
# keeps the dropped file as the last data file in MERIDAN.CFG.
#
#   sdl_drop_test.sh PROGRAM DATA_FILE
set -euo pipefail
program="$(realpath "$1")"
data="$(realpath "$2")"
fail() {
  echo "sdl_drop_test: FAIL: $*" >&2
  exit 1
}

if [ "${MERIDAN_DROP_INSIDE:-}" != 1 ]; then
  for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || fail "$tool is missing (Debian xvfb, xdotool): the drop cannot be tested"
  done
  export MERIDAN_DROP_INSIDE=1
  exec xvfb-run -a -s "-screen 0 1920x1200x24" bash "$0" "$program" "$data"
fi

work="$(mktemp -d)"
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
pid=""
cd "$work"
cp "$data" SSCYG8.TXT
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"  # the X libraries keep some memory at exit
MERIDAN_TEST_DROP="5:$work/SSCYG8.TXT" "$program" 2>stderr.log &
pid=$!
wid="$(timeout 15 xdotool search --sync --name '^Meridan$' | head -1)" || fail "no window appeared"
xdotool windowfocus --sync "$wid"
sleep 7  # the start-up screen's 3 seconds, then the menu, the drop at 5 s and the pick list
xdotool key Down
sleep 0.6
xdotool key Return
sleep 1
kill -TERM "$pid"
code=0
wait "$pid" || code=$?
pid=""
[ "$code" -eq 0 ] || fail "exit code $code; stderr: $(cat stderr.log)"
last="$(sed -n 7p MERIDAN.CFG | tr -d '\r')"
[ "$last" = "$work/SSCYG8.TXT" ] || fail "the last data file is \"$last\", not the dropped $work/SSCYG8.TXT"
echo "sdl_drop_test: the file dropped at the menu was read: $last"
