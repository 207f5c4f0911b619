#!/usr/bin/env bash
# Takes the README's screenshots of the setup screen (F10) and of the help
# text in the viewer (F1, F1) from the real window under Xvfb, in a fresh
# directory, so the help comes from beside the program.
#   tools/screenshot_setup_help.sh SETUP.png HELP.png
# Needs xvfb, xdotool and imagemagick, and build/meridan (tools/run.sh builds it).
set -euo pipefail
setup_out=$(realpath -m "$1")
help_out=$(realpath -m "$2")
tools=$(realpath "$(dirname "$0")")
. "$tools/window_session.sh"
enter_work_dir
start_window "$meridan" "${SCREENSHOT_DISPLAY:-92}" "$work"
key F10; sleep 1
import -window "$window" "$setup_out"
line N; sleep 0.5
key F1; sleep 0.5; key F1; sleep 0.5
# The lightcurve's section with its key list.
for _ in $(seq ${HELP_PAGES:-10}); do key Next; done
for _ in $(seq ${HELP_LINES:-21}); do key Down; done
sleep 0.5
import -window "$window" "$help_out"
key Escape; sleep 0.3; key Escape; sleep 0.5; key alt+x; sleep 3
wait $program || true
