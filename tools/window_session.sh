# Sourced by the screenshot scripts once they have set $meridan and $work and
# moved into $work: starts a virtual X display and the program's window in
# it, waits out the start-up pause, and defines `key` (xdotool key names) and
# `line` (a typed line and Enter) for the window. On exit the display ends
# and $work is removed.
# The display is the first free one, as the X server reports it.
Xvfb -displayfd 3 -screen 0 1400x1000x24 3>"$work/.display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -s "$work/.display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$work/.display")
"$meridan" >/dev/null 2>&1 &
program=$!
window=$(xdotool search --sync --pid $program | head -1)
sleep 4  # the start-up pause
key() { xdotool key --window "$window" "$@"; sleep 0.05; }
line() { xdotool type --window "$window" --delay 20 "$1"; key Return; sleep 0.2; }
