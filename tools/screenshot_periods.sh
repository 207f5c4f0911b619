#!/usr/bin/env bash
# Takes the README's period-search screenshots from the real window under
# Xvfb: reads delta Cep from a RAW file, runs the PDM (F6) and the DFT (F7)
# over 2 to 10 days in 4000 steps and shows the five best periods (F1).
#   tools/screenshot_periods.sh RAW_FILE PDM_OUTPUT.png DFT_OUTPUT.png
# Needs xvfb, xdotool and imagemagick, and build/meridan (tools/run.sh builds it).
set -euo pipefail
data=$(realpath "$1")
pdm_out=$(realpath -m "$2")
dft_out=$(realpath -m "$3")
tools=$(realpath "$(dirname "$0")")
. "$tools/window_session.sh"
enter_work_dir
cp "$data" delcep.raw
start_window "$meridan" "${SCREENSHOT_DISPLAY:-93}" "$work"
read_observations DELCEP.RAW "DEL CEP" 2450000 2451000
key F6; sleep 0.5; line Y; line 10; line 2; line 4000; sleep 2
key F1; sleep 1
import -window "$window" "$pdm_out"
key Escape; sleep 0.5
key F7; sleep 0.5; line 10; line 2; line 4000; sleep 2
key F1; sleep 1
import -window "$window" "$dft_out"
key Escape; sleep 0.5; key alt+x; sleep 3
wait $program || true
