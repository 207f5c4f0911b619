#!/usr/bin/env bash
# Takes the README's phase-plot and O-C screenshots from the real window under
# Xvfb: reads delta Cep from a RAW file (JD 2450000 to 2451000), times eight
# of its maxima on the lightcurve (F2 on the estimates within 1.2 days of each
# maximum, F3, F4), draws the O-C diagram of those timings against 5.366 days
# (F5), then the phase plot on the same period from the first maximum (F4).
#   tools/screenshot_phase_oc.sh DELCEP.RAW PHASE.png OC.png
# Needs xvfb, xdotool, imagemagick and python3, and build/meridan (tools/run.sh
# builds it).
set -euo pipefail
data=$(realpath "$1")
phase_out=$(realpath -m "$2")
oc_out=$(realpath -m "$3")
tools=$(realpath "$(dirname "$0")")
meridan=$(realpath "$tools/../build/meridan")
work=$(mktemp -d)
cd "$work"
cp "$data" DELCEP.RAW

# The keys that pick the estimates around each maximum, in list order: the
# selection starts at the first observation and moves by 19 (ctrl+Right) or 1.
python3 - <<'EOF' >timing_keys.txt
lines = open("DELCEP.RAW", "rb").read().decode("latin-1").splitlines()
times = [float(line[30:42]) for line in lines]
period, first_maximum = 5.366, 2450000.94
keys, selected = [], 0
for cycle in (0, 1, 2, 3, 8, 10, 15, 28):
    maximum = first_maximum + cycle * period
    around = [i for i, t in enumerate(times) if abs(t - maximum) <= 1.2]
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

. "$tools/window_session.sh"
start_window "$meridan" "${SCREENSHOT_DISPLAY:-92}" "$work"
key F2; line DELCEP.RAW; key Down; key Return; sleep 0.3
line "DEL CEP"; line J; line 2450000; line 2451000; sleep 1
line N; sleep 0.5
key F3; sleep 1
# shellcheck disable=SC2046
xdotool key --window "$window" --delay 20 $(cat timing_keys.txt); sleep 1
key Escape; sleep 0.5
key F5; sleep 0.5; line 5.366; sleep 3
import -window "$window" "$oc_out"
key Escape; sleep 0.5
key F4; sleep 0.5; line 2450001.192; line 5.366; sleep 1
import -window "$window" "$phase_out"
key Escape; sleep 0.5; key alt+x; sleep 3
wait $program || true
