# Sourced by the screenshot scripts (with $tools set to this folder): makes
# the work directory, starts an Xvfb display and the window program in it,
# and defines key and line to drive it.
#   enter_work_dir
# sets $meridan (MERIDAN, or build/meridan) and $work, a fresh directory
# made current.
enter_work_dir() {
  meridan=$(realpath "${MERIDAN:-$tools/../build/meridan}")
  work=$(mktemp -d)
  cd "$work"
}
#   start_window MERIDAN_PATH DISPLAY_NUMBER CLEANUP_DIR
# sets $window and $program; the display and the directory go at exit.
start_window() {
  export DISPLAY=:$2
  Xvfb "$DISPLAY" -screen 0 1400x1000x24 >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null; rm -rf "'"$3"'"' EXIT
  sleep 1
  "$1" >/dev/null 2>&1 &
  program=$!
  window=$(xdotool search --sync --pid $program | head -1)
  sleep 4  # the start-up pause
}
key() { xdotool key --window "$window" "$@"; sleep 0.05; }
line() { xdotool type --window "$window" --delay 20 "$1"; key Return; sleep 0.2; }
# F2 on the main menu: the file, the star, the JD interval and no
# heliocentric conversion, back at the menu.
#   read_observations FILE STAR FROM_JD TO_JD [BAND]
# BAND, when given (empty for every band), answers an AAVSO file's band prompt.
read_observations() {
  key F2; line "$1"; key Down; key Return; sleep 0.3
  line "$2"
  if [ $# -ge 5 ]; then
    if [ -n "$5" ]; then line "$5"; else key Return; sleep 0.2; fi
  fi
  line J; line "$3"; line "$4"; sleep 1
  line N; sleep 0.5
}
