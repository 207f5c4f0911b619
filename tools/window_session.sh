# Sourced by the screenshot scripts: starts a virtual X display and
# build/meridan in it, in the current directory (the caller's $work, removed
# at exit), and gives `key` and `line` to type into its window. Set
# SCREENSHOT_DISPLAY to choose the display number.
meridan=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../build/meridan")
export DISPLAY=:${SCREENSHOT_DISPLAY:-91}
Xvfb "$DISPLAY" -screen 0 1400x1000x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
"$meridan" >/dev/null 2>&1 &
program=$!
window=$(xdotool search --sync --pid $program | head -1)
sleep 4  # the start-up pause
key() { xdotool key --window "$window" "$@"; sleep 0.05; }
line() { xdotool type --window "$window" --delay 20 "$1"; key Return; sleep 0.2; }
