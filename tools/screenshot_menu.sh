#!/usr/bin/env bash
# Takes the README's screenshot of the main menu from the real window under
# Xvfb, in a fresh directory: a first run writes the default settings, the
# second is shown. The host's clock keeps the settings' zone (UT+9.5 h).
#   tools/screenshot_menu.sh MENU.png
# Needs xvfb, xdotool and imagemagick, and build/meridan (tools/run.sh builds it).
set -euo pipefail
menu_out=$(realpath -m "$1")
meridan=$(realpath "$(dirname "$0")/../build/meridan")
tools=$(realpath "$(dirname "$0")")
work=$(mktemp -d)
cd "$work"
export TZ=ACST-9:30
. "$tools/window_session.sh"
start_window "$meridan" "${SCREENSHOT_DISPLAY:-93}" "$work"
key alt+x; sleep 3
wait $program || true
"$meridan" >/dev/null 2>&1 &
program=$!
window=$(xdotool search --sync --pid $program | head -1)
sleep 4.5
import -window "$window" "$menu_out"
key alt+x; sleep 3
wait $program || true
