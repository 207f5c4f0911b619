#!/usr/bin/env bash
# Smoke test of the window program under a virtual X display (Xvfb): the
# main menu appears in a 1280 x 960 window; F3 and a typed "a" each bring
# the no-magnitudes refusal; the idle menu's CPU use and wake-ups stay under
# their limits and its clock line changes every second; stderr holds at
# most the one line about a missing sound device; a resized window keeps the screen at a whole scale, centred;
# ALT-X, SIGTERM and closing the window all end through the shutdown
# (temporary file erased, settings saved, exit code 0); the error tone is a
# 500 Hz square wave; the cursor blinks; a lightcurve fills the window in
# graphics mode; a long reading shows its progress bar part-way and SIGTERM
# (once, or twice 5 ms apart) during it ends the program within a second
# with nothing lost, as two SIGTERMs during a search do; losing the
# display runs the same shutdown; and without a display the program says so
# and exits with code 1.
#
#   tools/sdl_smoke.sh [PROGRAM] [SCREENSHOT]
#
# PROGRAM defaults to build/meridan. SCREENSHOT, when given, receives the
# main menu as a PNG. MERIDAN_IDLE_CPU_LIMIT sets the idle limit in percent
# of one core (default 0.2) and MERIDAN_IDLE_WAKEUP_LIMIT in wake-ups a
# second (default 5), measured over MERIDAN_IDLE_SECONDS (default 10);
# MERIDAN_SMOKE_IDLE_ONLY=1 stops after the idle measurement. MERIDAN_SMOKE_KEEP names a directory that receives every
# screenshot taken.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
program="$(realpath "${1:-$root/build/meridan}")"
screenshot="${2:-}"
[ -n "$screenshot" ] && screenshot="$(realpath -m "$screenshot")"
limit="${MERIDAN_IDLE_CPU_LIMIT:-0.2}"
wakeup_limit="${MERIDAN_IDLE_WAKEUP_LIMIT:-5}"
idle_seconds="${MERIDAN_IDLE_SECONDS:-10}"

fail() {
  echo "sdl_smoke: FAIL: $*" >&2
  exit 1
}

if [ "${MERIDAN_SMOKE_INSIDE:-}" != 1 ]; then
  . "$root/tools/deps.sh"
  meridan_install_missing xvfb xauth imagemagick xdotool
  [ -x "$program" ] || fail "no program at $program (build it first)"

  # Without a display: a message that points to the headless runner, exit 1.
  # Run in a scratch directory: a program that wrongly started would write
  # its settings file there.
  scratch="$(mktemp -d)"
  set +e
  message="$(cd "$scratch" && timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$program" 2>&1 >/dev/null)"
  code=$?
  set -e
  rm -rf "$scratch"
  [ "$code" -eq 1 ] || fail "without a display the exit code is $code, not 1"
  grep -q "no display" <<<"$message" || fail "without a display the message does not say so: $message"
  grep -q "meridan-headless" <<<"$message" || fail "the no-display message does not name meridan-headless"
  echo "sdl_smoke: no display: exit 1 with: $(grep -m1 "^meridan:" <<<"$message")"

  export MERIDAN_SMOKE_INSIDE=1
  exec xvfb-run -a -s "-screen 0 1920x1200x24" bash "$0" "$program" "$screenshot"
fi

work="$(mktemp -d)"
keep="${MERIDAN_SMOKE_KEEP:-}"  # a directory that receives every screenshot taken
trap '[ -n "$keep" ] && mkdir -p "$keep" && cp "$work"/*.png "$keep"/; rm -rf "$work"' EXIT
cd "$work"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"  # the X and D-Bus libraries keep some memory at exit

# Colour of a window pixel as RRGGBB.
pixel() { convert "$1" -format "%[hex:u.p{$2,$3}]" info:; }
# At scale 2 with text mode letterboxed 80 pixels down: the top left pixel
# of the cell at (column, row), one pixel in.
cell_x() { echo $(( ($1 - 1) * 16 + 1 )); }
cell_y() { echo $(( 80 + ($1 - 1) * 32 + 1 )); }
# How many pixels of text row $2 have the colour $3 (RRGGBB).
row_colour_count() {
  convert "$1" -crop "1280x32+0+$(( 80 + ($2 - 1) * 32 ))" +repage -format %c histogram:info:- |
    awk -v c="#$3" 'toupper($0) ~ c { sub(":", "", $1); n += $1 } END { print n + 0 }'
}

start_program() {
  "$program" 2>"$work/stderr.log" &
  pid=$!
  wid="$(timeout 15 xdotool search --sync --name '^Meridan$' | head -1)" || fail "no window appeared"
  # Keys go through the X server's keyboard (XTEST) to the focused window,
  # as typed ones do; keys sent to a window as events would skip the input
  # method and so the text that SDL makes of them.
  xdotool windowfocus --sync "$wid"
}

# Each argument is an xdotool action and its argument ("type text", "key
# Return"), done one at a time, as a person waits for each prompt: an Enter
# typed ahead would cancel the entry before it.
steps() {
  local step
  for step in "$@"; do
    xdotool "${step%% *}" "${step#* }"  # keeps a leading blank of the text to type
    sleep 0.6
  done
}

# Waits for the program to end; the exit code must be 0.
expect_clean_end() {
  local code=0
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "$1: the program did not end"
  wait "$pid" || code=$?
  [ "$code" -eq 0 ] || fail "$1: exit code $code; stderr: $(cat "$work/stderr.log")"
  [ ! -e 'MERIDAN.$00' ] || fail "$1: the temporary file MERIDAN.\$00 was not erased"
  [ -s MERIDAN.CFG ] || fail "$1: MERIDAN.CFG was not saved"
}

# The first run: menu, refusals, idle CPU, ALT-X.
touch 'MERIDAN.$00'
start_program
sleep 5  # the start-up lines and their 3-second pause
import -window "$wid" menu.png
size="$(identify -format '%wx%h' menu.png)"
[ "$size" = 1280x960 ] || fail "the window is $size, not 1280x960"
[ "$(pixel menu.png 10 10)" = 000000 ] || fail "no black bar above the text screen"
[ "$(pixel menu.png "$(cell_x 40)" "$(cell_y 18)")" = AAAAAA ] || fail "the menu's light grey background is missing"
[ "$(pixel menu.png "$(cell_x 15)" "$(cell_y 22)")" = AAAAAA ] || fail "row 22 is not the menu's"

# Idle: the process's CPU time and its wake-ups (the context switches of all
# its threads) over some seconds of the menu's ticking clock (CPU time is
# counted in hundredths of a second: 10 seconds tell 0.1 % apart).
ticks_per_second="$(getconf CLK_TCK)"
cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
wakeups() { cat /proc/"$pid"/task/*/status | awk '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'; }
before="$(cpu_ticks)"
wakeups_before="$(wakeups)"
sleep "$idle_seconds"
after="$(cpu_ticks)"
wakeups_after="$(wakeups)"
percent="$(awk -v t=$((after - before)) -v hz="$ticks_per_second" -v s="$idle_seconds" 'BEGIN { printf "%.2f", t * 100 / (hz * s) }')"
per_second="$(awk -v n=$((wakeups_after - wakeups_before)) -v s="$idle_seconds" 'BEGIN { printf "%.1f", n / s }')"
echo "sdl_smoke: idle main menu: $percent % of one core, $per_second wake-ups a second over $idle_seconds s"
awk -v p="$percent" -v l="$limit" 'BEGIN { exit !(p <= l) }' || fail "idle CPU $percent % is over $limit %"
awk -v p="$per_second" -v l="$wakeup_limit" 'BEGIN { exit !(p <= l) }' ||
  fail "$per_second idle wake-ups a second are more than $wakeup_limit"
# The clock line (row 23) changes every second: over about 5.5 s of
# screenshots of that row, the clock turns at least 5 times and never stays
# for 1.5 s (a clock that turns every 2 s turns at most 3 times).
clock_changes=0
last_sum=""
last_change=""
longest_gap=0
clock_end=$(( $(date +%s%N) + 5500000000 ))
while [ "$(date +%s%N)" -lt "$clock_end" ]; do
  import -window "$wid" -crop "1280x32+0+$(( 80 + 22 * 32 ))" +repage clock.png
  taken="$(date +%s%N)"
  sum="$(md5sum <clock.png | cut -d' ' -f1)"
  if [ -n "$last_sum" ] && [ "$sum" != "$last_sum" ]; then
    clock_changes=$((clock_changes + 1))
    if [ -n "$last_change" ]; then
      gap=$(( (taken - last_change) / 1000000 ))
      [ "$gap" -gt "$longest_gap" ] && longest_gap=$gap
    fi
    last_change=$taken
  fi
  last_sum=$sum
  sleep 0.1
done
echo "sdl_smoke: the menu's clock line changed $clock_changes times in 5.5 s, at most $longest_gap ms apart"
[ "$clock_changes" -ge 5 ] || fail "the clock line changed only $clock_changes times in 5.5 s"
[ "$longest_gap" -lt 1500 ] || fail "the clock line stayed $longest_gap ms"

if [ "${MERIDAN_SMOKE_IDLE_ONLY:-}" = 1 ]; then
  xdotool key alt+x
  expect_clean_end "ALT-X"
  exit 0
fi

for key in F3 a; do  # an extended key and a typed character (acts as F7)
  xdotool key "$key"
  sleep 0.8
  import -window "$wid" refusal.png
  [ "$(pixel refusal.png "$(cell_x 15)" "$(cell_y 22)")" = 000000 ] || fail "$key brought no refusal on row 22"
  red_pixels="$(row_colour_count refusal.png 22 FF5555)"
  [ "$red_pixels" -gt 100 ] || fail "$key: no light red refusal text on row 22"
  sleep 3  # the refusal's pause, then the menu again
done
echo "sdl_smoke: F3 and a typed 'a' show the refusal"

xdotool key alt+x
expect_clean_end "ALT-X"
echo "sdl_smoke: ALT-X ends with exit code 0, temporary file erased, settings saved"
# The audio libraries' complaints about a missing sound device stay off
# stderr; one line of the program's own may say the tones are silent.
others="$(grep -v '^meridan: no sound device: tones are silent$' "$work/stderr.log" || true)"
[ -z "$others" ] || fail "stderr holds more than the one sound line: $others"
echo "sdl_smoke: stderr holds $(wc -l <"$work/stderr.log") line(s): $(head -c 100 "$work/stderr.log")"

# The second run, with the settings file of the first: the menu shows the
# settings line (the screenshot), the screen stays whole and centred when the
# window is resized, and SIGTERM runs the same shutdown.
touch 'MERIDAN.$00'
start_program
sleep 5
import -window "$wid" menu.png
[ -n "$screenshot" ] && cp menu.png "$screenshot"
# A resized window: the text screen at the largest whole scale that fits,
# its top left pixel at (x, y), black bars around it.
check_fit() {
  local width=$1 height=$2 x=$3 y=$4
  xdotool windowsize "$wid" "$width" "$height"
  sleep 1
  import -window "$wid" resized.png
  [ "$(identify -format '%wx%h' resized.png)" = "${width}x${height}" ] || fail "the window did not resize to ${width}x${height}"
  [ "$(pixel resized.png $((x + 1)) $((y + 1)))" = AAAAAA ] || fail "at ${width}x${height} the screen does not start at ($x, $y)"
  [ "$(pixel resized.png $((x - 2)) $((y + 1)))" = 000000 ] || fail "at ${width}x${height} no black bar on the left"
  [ "$(pixel resized.png $((x + 1)) $((y - 2)))" = 000000 ] || fail "at ${width}x${height} no black bar above"
}
check_fit 1500 1000 110 100  # 2x still fits: 1280 x 800
check_fit 1000 700 180 150   # only 1x fits: 640 x 400
echo "sdl_smoke: a resized window shows the screen at 2x or 1x, centred"
rm -f MERIDAN.CFG  # the shutdown must save it again
kill -TERM "$pid"
expect_clean_end "SIGTERM"
echo "sdl_smoke: SIGTERM ends with exit code 0, temporary file erased, settings saved"
# The third run, with SDL's disk audio driver recording what the speaker
# plays: the refusal's error tone is a 500 Hz square wave of about a tenth
# of a second.
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/speaker.raw" start_program
sleep 5
xdotool key F3
sleep 3.5
xdotool key alt+x
expect_clean_end "ALT-X with audio"
[ -s "$work/speaker.raw" ] || fail "the disk audio driver recorded nothing"
# 16-bit mono samples at 48000 Hz: the span of sound and its sign changes.
read -r sound_samples crossings < <(od -An -v -td2 -w2 "$work/speaker.raw" | awk '
  { if ($1 != 0) { if (first == "") first = NR; last = NR; if (previous != "" && ($1 < 0) != (previous < 0)) ++crossings; previous = $1 } }
  END { print (first == "" ? 0 : last - first + 1), crossings + 0 }')
tone="$(awk -v n="$sound_samples" -v c="$crossings" 'BEGIN { if (n == 0) print "none"; else printf "%.0f Hz for %.3f s", c / 2 / (n / 48000), n / 48000 }')"
awk -v n="$sound_samples" -v c="$crossings" 'BEGIN { if (n == 0) exit 1; hz = c / 2 / (n / 48000); s = n / 48000; exit !(hz > 450 && hz < 550 && s > 0.08 && s < 0.16) }' ||
  fail "the error tone is $tone, not 500 Hz for a tenth of a second"
echo "sdl_smoke: the error tone sounds $tone"
# The fourth run: observations read through the dialog, then the lightcurve
# in graphics mode. The window then shows all 640 x 480 pixels at 2x, each
# a uniform 2 x 2 block of a standard colour, with the white separator line
# across row 428; ESC brings the letterboxed text screen back.
printf '%s\n' "SS CYG 19981012.5 12.4 AAA" "SS CYG 19981013.0 <13.0 BBB" "SS CYG 19981013.5 12.1 AAA" \
  "SS CYG 19981014.5 12.0 AAA" "SS CYG 19981015.5 12.1 AAA" "SS CYG 19981016.5 12.4 AAA" \
  "SS CYG 19981021.5 14.6 AAA" >PEAK.TXT
start_program
sleep 5
# One answer at a time, as a person waits for each prompt: an Enter typed
# ahead would cancel the entry before it. The line editor ignores ALT-X
# typed within the star's name, and the x of that key must not arrive as
# text as well: "ssx cyg" would find no observations.
xdotool key F2
sleep 1
# The dialog waits for the file name with the cursor after "File name ?   "
# at (15, 8): its underline (glyph rows 14 and 15) blinks, the rest of the
# cell stays.
underline_colours=""
top_colours=""
for shot in 1 2 3 4 5 6; do
  import -window "$wid" cursor.png
  underline_colours+="$(pixel cursor.png $(( $(cell_x 15) + 6 )) $(( $(cell_y 8) + 29 )))"$'\n'
  top_colours+="$(pixel cursor.png $(( $(cell_x 15) + 6 )) "$(cell_y 8)")"$'\n'
  sleep 0.08
done
[ "$(sort -u <<<"$underline_colours" | grep -c .)" -eq 2 ] || fail "the cursor does not blink: $(echo $underline_colours)"
[ "$(sort -u <<<"$top_colours" | grep -c .)" -eq 1 ] || fail "the cursor's cell changes above the underline"
echo "sdl_smoke: the underline cursor blinks"
steps "type PEAK.TXT" "key Return" "key Down" "key Return" "type ss" "key alt+x" "type  cyg" "key Return" \
  "type J" "key Return" "type 2451095" "key Return" "type 2451110" "key Return" "type N" "key Return" "key F3"
sleep 1
import -window "$wid" plot.png
[ "$(identify -format '%wx%h' plot.png)" = 1280x960 ] || fail "the graphics screen is not 1280x960"
separator_white="$(convert plot.png -crop 1280x2+0+856 +repage -format %c histogram:info:- |
  awk '/#FFFFFF/ { sub(":", "", $1); n += $1 } END { print n + 0 }')"
[ "$separator_white" -eq 2560 ] || fail "no lightcurve: row 428 is not the white separator across the screen"
convert plot.png -sample 50% -sample 200% blocks.png
[ "$(compare -metric AE plot.png blocks.png null: 2>&1)" = 0 ] || fail "the graphics screen is not drawn in uniform 2 x 2 blocks"
palette="000000 0000AA 00AA00 00AAAA AA0000 AA00AA AA5500 AAAAAA 555555 5555FF 55FF55 55FFFF FF5555 FF55FF FFFF55 FFFFFF"
for colour in $(convert plot.png -unique-colors -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | tr -d '#'); do
  grep -qw "$colour" <<<"$palette" || fail "the graphics screen shows $colour, not a standard colour"
done
convert plot.png -crop 1280x856+0+0 +repage -format %c histogram:info:- | grep -q '#FFFF55' ||
  fail "no yellow estimate symbols on the lightcurve"
xdotool key Escape
sleep 1
import -window "$wid" back.png
[ "$(pixel back.png 10 10)" = 000000 ] || fail "ESC did not bring the letterboxed text screen back"
[ "$(pixel back.png "$(cell_x 40)" "$(cell_y 18)")" = AAAAAA ] || fail "ESC did not bring the main menu back"
echo "sdl_smoke: the lightcurve fills the window at 2x in standard colours; ESC returns to the menu"
xdotool key alt+x
expect_clean_end "ALT-X after the lightcurve"
# The fifth run: closing the window, as a window manager asks it to close
# (there is none under Xvfb, so a small X client sends the request).
cat >close_window.c <<'CODE'
#include <X11/Xlib.h>
#include <stdlib.h>
int main(int argc, char** argv) {
  Display* display = XOpenDisplay(NULL);
  if (!display || argc < 2) return 1;
  XEvent event = {0};
  event.xclient.type = ClientMessage;
  event.xclient.window = (Window)strtoul(argv[1], NULL, 0);
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
  XCloseDisplay(display);
  return 0;
}
CODE
cc -o close_window close_window.c -lX11 || fail "cannot build the window-closing helper (libx11-dev)"
touch 'MERIDAN.$00'
start_program
sleep 5
rm -f MERIDAN.CFG
./close_window "$wid" || fail "the close request could not be sent"
expect_clean_end "closing the window"
echo "sdl_smoke: closing the window ends with exit code 0, temporary file erased, settings saved"
# The sixth and seventh runs: a long reading, ended by SIGTERM and by the
# window's close request. Long work reaches no wait point, yet the window
# shows the progress bar part-way and acts on the quit within a second; the
# shutdown keeps the file being read as the last data file and erases every
# temporary file. An optimised build reads about ten times faster than a
# sanitised one, so it gets a larger file.
if ldd "$program" | grep -q libasan; then big_lines=8000000; else big_lines=40000000; fi
awk -v n="$big_lines" 'BEGIN { for (i = 0; i < n; ++i) print (i % 20 == 0 ? "SS CYG" : "CYGKHI") " 19981012.5 12.4 AAA" }' >BIG.TXT
# Cells of row 12's progress bar (columns 2 to 27) that are full blocks:
# each cell averaged to one pixel, a full one is pure light green.
full_cells() {
  convert "$1" -crop "416x32+16+$(( 80 + 11 * 32 ))" +repage -scale '26x1!' txt:- | grep -c '#55FF55' || true
}
long_reading_ended_by() {
  local how="$1"
  touch 'MERIDAN.$00' 'MERIDAN.$01' 'MERIDAN.$$$'
  start_program
  sleep 5
  xdotool key F2
  sleep 1
  steps "type BIG.TXT" "key Return" "key Down" "key Return" "type ss cyg" "key Return" "type J" "key Return" \
    "type 2451000" "key Return" "type 2452000"
  xdotool key Return  # the reading starts
  # Screenshots until the bar stands part-way; the reading lasts seconds.
  local full=0
  for _ in $(seq 100); do
    import -window "$wid" reading.png
    full="$(full_cells reading.png)"
    [ "$full" -ge 1 ] && break
    sleep 0.05
  done
  [ "$full" -ge 1 ] && [ "$full" -le 24 ] || fail "$how: the progress bar is not shown part-way ($full of 25 cells full)"
  local asked ended
  asked="$(date +%s%N)"
  case "$how" in
    SIGTERM) kill -TERM "$pid" ;;
    "two SIGTERMs") kill -TERM "$pid"; sleep 0.005; kill -TERM "$pid" 2>/dev/null || true ;;
    close) ./close_window "$wid" || fail "the close request could not be sent" ;;
  esac
  while kill -0 "$pid" 2>/dev/null; do
    sleep 0.01
    [ $(( $(date +%s%N) - asked )) -lt 5000000000 ] || break
  done
  ended="$(date +%s%N)"
  local latency_ms=$(( (ended - asked) / 1000000 ))
  [ "$latency_ms" -lt 1000 ] || fail "$how during the reading: the program ended only after $latency_ms ms"
  expect_clean_end "$how during the reading"
  for name in 'MERIDAN.$01' 'MERIDAN.$$$'; do [ ! -e "$name" ] || fail "$how during the reading left $name"; done
  ! compgen -G '*.new*' >/dev/null || fail "$how during the reading left a temporary: $(echo *.new*)"
  grep -q 'BIG\.TXT.$' <(sed -n 7p MERIDAN.CFG) || fail "$how during the reading: the last data file is not BIG.TXT: $(sed -n 7p MERIDAN.CFG)"
  echo "sdl_smoke: $how during a reading ($full of 25 bar cells full) ends in $latency_ms ms, exit code 0, BIG.TXT kept, temporary files erased"
}
long_reading_ended_by SIGTERM
long_reading_ended_by "two SIGTERMs"
long_reading_ended_by close
rm -f BIG.TXT

# Two SIGTERMs 5 ms apart during a PDM search on many threads: the second
# request never cuts the shutdown short (settings saved, no temporary file
# left, exit code 0). The search over a million estimates lasts seconds.
if ldd "$program" | grep -q libasan; then search_lines=200000; else search_lines=1000000; fi
awk -v n="$search_lines" 'BEGIN { for (i = 0; i < n; ++i) printf "SS CYG %d.%d %.1f AAA\n", 19981001 + i % 28, i % 10, 11 + (i % 7) * 0.3 }' >SEARCH.TXT
touch 'MERIDAN.$00'
start_program
sleep 5
xdotool key F2
sleep 1
steps "type SEARCH.TXT" "key Return" "key Down" "key Return" "type ss cyg" "key Return" "type J" "key Return" \
  "type 0" "key Return" "type 3000000" "key Return"
sleep 3  # the reading
steps "type N" "key Return" "key F6" "type Y" "key Return" "type 100" "key Return" "type 1" "key Return" "type 10000"
xdotool key Return  # the search starts
sleep 1
asked="$(date +%s%N)"
kill -TERM "$pid"; sleep 0.005; kill -TERM "$pid" 2>/dev/null || true
while kill -0 "$pid" 2>/dev/null; do
  sleep 0.01
  [ $(( $(date +%s%N) - asked )) -lt 5000000000 ] || break
done
latency_ms=$(( ($(date +%s%N) - asked) / 1000000 ))
[ "$latency_ms" -lt 1000 ] || fail "two SIGTERMs during a search: the program ended only after $latency_ms ms"
expect_clean_end "two SIGTERMs during a search"
! compgen -G '*.new*' >/dev/null || fail "two SIGTERMs during a search left a temporary: $(echo *.new*)"
grep -q 'SEARCH\.TXT.$' <(sed -n 7p MERIDAN.CFG) || fail "two SIGTERMs during a search: the settings were not saved whole"
echo "sdl_smoke: two SIGTERMs during a search end in $latency_ms ms, exit code 0, settings saved, no temporary file left"
rm -f SEARCH.TXT

# The eighth run, on a display of its own: losing the display under the
# running program (the X server ends) runs the same shutdown as a quit,
# keeping the file chosen for the reading that was under way.
Xvfb -displayfd 3 -screen 0 1400x1000x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "no second X display for the display-loss run"
main_display="$DISPLAY"
export DISPLAY=":$(head -1 "$work/display")"
touch 'MERIDAN.$00'
start_program
sleep 5
xdotool key F2
sleep 1
steps "type PEAK.TXT" "key Return" "key Down" "key Return" "type ss cyg" "key Return" "type J" "key Return" \
  "type 2451095" "key Return" "type 2451110" "key Return"
import -window "$wid" lost.png
{ kill -KILL "$xvfb_pid" && wait "$xvfb_pid"; } 2>/dev/null || true
export DISPLAY="$main_display"
expect_clean_end "losing the display"
grep -q 'PEAK\.TXT.$' <(sed -n 7p MERIDAN.CFG) || fail "losing the display: the last data file is $(sed -n 7p MERIDAN.CFG), not PEAK.TXT"
grep -q "the display was lost" "$work/stderr.log" || fail "losing the display: no word of it on stderr"
if grep -q "X connection" "$work/stderr.log"; then fail "losing the display: Xlib ended the program itself"; fi
echo "sdl_smoke: losing the display ends with exit code 0, PEAK.TXT kept, temporary file erased"
echo "sdl_smoke: all checks passed"
