#!/usr/bin/env bash
# Takes the README's phase-plot and O-C screenshots from the real window under
# Xvfb: reads delta Cep from a RAW file (JD 2450000 to 2451000), times every
# maximum with at least 10 estimates within 1.2 days of it on the lightcurve
# (F2 on those estimates, F3, F4) and draws the O-C diagram of those timings
# against 5.366 days (F5); then, with those timings erased, times every
# maximum from the catalogue elements (main menu F8: P = 5.36627 d, maximum
# at JD 2436075.445, windows of 0.2 period holding at least 8 estimates),
# adds them (Enter) and draws their O-C diagram with its ephemeris panel
# (F5, F1); last the phase plot on 5.366 days from the first maximum (F4).
#   tools/screenshot_phase_oc.sh DELCEP.RAW PHASE.png OC.png OC-PANEL.png
# Needs xvfb, xdotool, imagemagick and python3, and build/meridan (tools/run.sh
# builds it).
set -euo pipefail
data=$(realpath "$1")
phase_out=$(realpath -m "$2")
oc_out=$(realpath -m "$3")
panel_out=$(realpath -m "$4")
tools=$(realpath "$(dirname "$0")")
. "$tools/window_session.sh"
enter_work_dir
cp "$data" DELCEP.RAW

# The keys that pick the estimates around each maximum, in list order: the
# selection starts at the first observation and moves by 19 (ctrl+Right) or 1.
python3 - <<'EOF' >timing_keys.txt
lines = open("DELCEP.RAW", "rb").read().decode("latin-1").splitlines()
times = [float(line[30:42]) for line in lines]
period, first_maximum = 5.366, 2450000.94
keys, selected = [], 0
cycle = -1
while first_maximum + (cycle + 1) * period < times[-1]:
    cycle += 1
    maximum = first_maximum + cycle * period
    around = [i for i, t in enumerate(times) if i >= selected and abs(t - maximum) <= 1.2]
    if len(around) < 10:
        continue
    steps = around[0] - selected
    keys += ["ctrl+Right"] * (steps // 19) + ["Right"] * (steps % 19)
    for i in around:
        keys.append("F2")
        if i != around[-1]:
            keys.append("Right")
    selected = around[-1]
    keys += ["F3", "F4"]
print(" ".join(keys))
EOF

start_window "$meridan" "${SCREENSHOT_DISPLAY:-92}" "$work"
read_observations DELCEP.RAW "DEL CEP" 2450000 2451000
key F3; sleep 1
# shellcheck disable=SC2046
xdotool key --window "$window" --delay 15 $(cat timing_keys.txt); sleep 2
key Escape; sleep 0.5
key F5; sleep 0.5; line 5.366; sleep 3
import -window "$window" "$oc_out"
key Escape; sleep 0.5
rm -f "$work/MERIDAN.\$00"
key F8; sleep 0.3; key Return; line 5.36627; line 2436075.445; line 0.2; line 8; key Return; sleep 2
key Return; sleep 3
key F5; sleep 0.5; line 5.36627; sleep 3
key F1; sleep 1
import -window "$window" "$panel_out"
key Escape; sleep 0.5
key F4; sleep 0.5; line 2450001.192; line 5.366; sleep 1
import -window "$window" "$phase_out"
key Escape; sleep 0.5; key alt+x; sleep 3
wait $program || true
