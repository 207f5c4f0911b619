#!/usr/bin/env bash
# Takes the README's sub-day PDM screenshot from the real window under Xvfb:
# reads the TESS photometry of DW UMa (tests/data/period/DW_UMA_TESS.TSV),
# runs the PDM (F6) from 0.05 to 0.3 days in 5000 steps and shows the five
# best periods (F1).
#   tools/screenshot_sub_day.sh TSV_FILE OUTPUT.png
# Needs xvfb, xdotool and imagemagick, and build/meridan (tools/run.sh builds it).
set -euo pipefail
data=$(realpath "$1")
out=$(realpath -m "$2")
tools=$(realpath "$(dirname "$0")")
. "$tools/window_session.sh"
enter_work_dir
cp "$data" DW_UMA_TESS.TSV
start_window "$meridan" "${SCREENSHOT_DISPLAY:-94}" "$work"
read_observations DW_UMA_TESS.TSV "DW UMA" 0 3000000 ""
key F6; sleep 0.5; line Y; line 0.3; line 0.05; line 5000; sleep 3
key F1; sleep 1
import -window "$window" "$out"
key Escape; sleep 0.5; key alt+x; sleep 3
wait $program || true
