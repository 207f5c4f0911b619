# Sourced by the screenshot scripts: starts a virtual X display and the
# window program in a fresh directory holding the given data file, and
# defines key and line for typing into the window. Sets $window and
# $program; the display and the directory go when the script exits.
#   start_window_session DATA_FILE NAME_IN_DIRECTORY
# MERIDAN names the executable (build/meridan by default).
start_window_session() {
  local data
  data=$(realpath "$1")
  meridan=$(realpath "${MERIDAN:-$(dirname "${BASH_SOURCE[0]}")/../build/meridan}")
  work=$(mktemp -d)
  cd "$work"
  cp "$data" "$2"
  # Xvfb picks a free display itself and writes its number to the file.
  Xvfb -displayfd 3 -screen 0 1400x1000x24 3>"$work/display" >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
  while [ ! -s "$work/display" ]; do sleep 0.1; done
  export DISPLAY=:$(head -1 "$work/display")
  "$meridan" >/dev/null 2>&1 &
  program=$!
  window=$(xdotool search --sync --pid $program | head -1)
  sleep 4  # the start-up pause
}
key() { xdotool key --window "$window" "$@"; sleep 0.05; }
line() { xdotool type --window "$window" --delay 20 "$1"; key Return; sleep 0.2; }
# F2 with a file, a star and a JD interval, no limits: back on the menu.
read_observations() {
  key F2; line "$1"; key Down; key Return; sleep 0.3
  line "$2"; line J; line "$3"; line "$4"; sleep 1
  line N; sleep 0.5
}
