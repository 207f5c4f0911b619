#!/usr/bin/env bash
# Takes the README's toolbox screenshots from the real window under Xvfb:
# the toolbox menu with its Sun and Moon panel, and a VSNET chart drawn
# from a demonstration chart file (a made-up field around a variable).
#   tools/screenshot_toolbox.sh MENU.png CHART.png
# Needs xvfb, xdotool and imagemagick, and build/meridan (tools/run.sh builds it).
set -euo pipefail
menu_out=$(realpath -m "$1")
chart_out=$(realpath -m "$2")
tools=$(realpath "$(dirname "$0")")
. "$tools/window_session.sh"
enter_work_dir
# The demonstration chart: the variable at the centre, 60 field stars
# spread by a fixed sequence, some of them named comparison stars.
{
  printf 'VSNET CCD chart (demonstration field)\r\n----------\r\n'
  printf 'DEMO VAR  CCD field 12x12 arcmin  V magnitudes\r\n'
  printf 'comparison stars named C1 to C4\r\n'
  printf '16383 16383 1240 0 VAR\r\n'
  awk 'BEGIN { s = 12345
    for (i = 1; i <= 60; ++i) {
      s = (s * 1103515245 + 12345) % 2147483648; x = int(s / 65536) % 28000 + 800
      s = (s * 1103515245 + 12345) % 2147483648; y = int(s / 65536) % 27000 + 800
      s = (s * 1103515245 + 12345) % 2147483648; m = 900 + int(s / 65536) % 1000
      name = (i % 15 == 0) ? " C" i / 15 : ""
      printf "%d %d %d %d%s\r\n", x, y, m, (m < 950 ? 1 : 0), name
    } }'
} > DEMO.CHT
start_window "$meridan" "${SCREENSHOT_DISPLAY:-92}" "$work"
key F9; sleep 1.5
import -window "$window" "$menu_out"
key F3; sleep 0.3; line DEMO.CHT; key Down; key Return; sleep 1.5
import -window "$window" "$chart_out"
key Escape; sleep 0.5; key alt+x; sleep 3
wait $program || true
