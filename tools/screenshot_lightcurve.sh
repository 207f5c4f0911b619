#!/usr/bin/env bash
# Takes the README's lightcurve screenshot from the real window under Xvfb:
# reads SS Cyg from an observation file, opens the lightcurve, picks the
# estimates of the 2007 November outburst and times its maximum (F2, F3, F4).
#   tools/screenshot_lightcurve.sh OBSERVATION_FILE OUTPUT.png [BAND]
# BAND is typed at the band prompt of AAVSO files (give it for those only),
# for example: tools/screenshot_lightcurve.sh ss_cyg.csv out.png Vis.
# Needs xvfb, xdotool and imagemagick, and build/meridan (tools/run.sh builds it).
set -euo pipefail
data=$(realpath "$1")
out=$(realpath -m "$2")
tools=$(realpath "$(dirname "$0")")
. "$tools/window_session.sh"
enter_work_dir
name=OBS.TXT
if [ $# -ge 3 ]; then name=OBS.CSV; fi
cp "$data" "$name"
start_window "$meridan" "${SCREENSHOT_DISPLAY:-91}" "$work"
if [ $# -ge 3 ]; then
  read_observations "$name" "SS CYG" 2454400 2455200 "$3"
else
  read_observations "$name" "SS CYG" 2454400 2455200
fi
key F3; sleep 1
for _ in $(seq 8); do key ctrl+Right; done
for _ in $(seq 5); do key Right; done
for _ in $(seq 279); do key F2; key Right; done
key F3; sleep 0.5; key F4; sleep 2  # the note of F4 has gone by then
import -window "$window" "$out"
key Escape; sleep 0.5; key alt+x; sleep 3
wait $program || true
